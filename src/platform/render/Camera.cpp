/*
 * Keeps track of the enabled cameras and converts points between world, viewport and screen. A
 * world point is first brought into camera space, then divided by the half extents of the view at
 * its depth, then spread over the pixel rectangle; the way back undoes these steps in reverse.
 * HalfExtents is where the orthographic and perspective point conversions differ.
 * worldToScreenMatrix packs the same path into one matrix, so a change to the point functions must
 * be matched there.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Runtime.h"
#include "platform/render/RenderState.h"
#include "platform/render/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Enabled() {
    return RuntimeParts::render().cameras;
}

} // namespace

void Camera::OnEnable() {
    // The counter only rises here, so a camera that is disabled and enabled again goes behind its
    // equals in depth.
    order_ = RuntimeParts::render().nextCameraOrder++;
    Enabled().push_back(this);
}

Camera::~Camera() {
    OnDisableImpl();
}

void Camera::OnDisable() {
    OnDisableImpl();
}

void Camera::OnDisableImpl() {
    auto& v = Enabled();
    // Does nothing when the camera isn't listed, so the destructor may run it again after
    // OnDisable.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy: the shared list stays in the order of enabling, and callers may enable or
    // disable cameras while walking the result.
    std::vector<Camera*> v = Enabled();
    std::stable_sort(v.begin(), v.end(), [](const Camera* a, const Camera* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return a->order_ < b->order_;
    });
    return v;
}

Camera* Camera::main() {
    const auto all = allCameras();
    for (Camera* c : all)
        if (c->isMain_) return c;
    return all.empty() ? nullptr : all.front();
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // On a 1920 × 1080 screen a rect of {0.5, 0, 0.5, 1} gives {960, 0, 960, 1080}.
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

glm::vec2 Camera::HalfExtents(float z) const {
    if (orthographic_) return {orthographicSize_ * aspect(), orthographicSize_};
    // With a 60° field of view at z = 10, half the height is tan 30° × 10, about 5.77. A negative
    // z gives negative extents.
    const float t = std::tan(glm::radians(fieldOfView_) * 0.5f) * z;
    return {t * aspect(), t};
}

glm::vec3 Camera::WorldToCamera(const glm::vec3& p) const {
    const Transform* t = transform();
    if (!t) return p;
    // Uses position and rotation but no scale, so scaling the camera's object doesn't change its
    // view.
    return glm::inverse(t->rotation()) * (p - t->position());
}

glm::vec3 Camera::CameraToWorld(const glm::vec3& c) const {
    const Transform* t = transform();
    if (!t) return c;
    return t->position() + t->rotation() * c;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    if (!t) return glm::mat4(1.0f);
    const glm::mat4 camToWorld =
        glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(camToWorld);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& p) const {
    const glm::vec3 c = WorldToCamera(p);
    const glm::vec2 half = HalfExtents(c.z);
    // In perspective the extents shrink to 0 at the camera's own depth; the centre is returned
    // instead of dividing by zero.
    if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, c.z};
    // With an orthographic size of 5, a point 2.5 above the axis lands at (0.5 + 1) × 0.5 = 0.75.
    // In perspective, points behind the camera come out mirrored, so check that z is positive
    // before using x and y.
    return {(c.x / half.x + 1.0f) * 0.5f, (c.y / half.y + 1.0f) * 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    // In perspective the depth matters: at z = 0 the extents are 0 and every viewport point gives
    // the camera's position.
    const glm::vec2 half = HalfExtents(v.z);
    return CameraToWorld({(v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z});
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const Rect r = pixelRect();
    return {r.width != 0 ? (s.x - r.x) / r.width : 0.0f, r.height != 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const glm::vec3& v) const {
    // The z passed in is ignored; the ray starts on the near plane.
    const glm::vec3 onNear = ViewportToWorldPoint({v.x, v.y, near_});
    if (orthographic_) {
        const Transform* t = transform();
        const glm::vec3 forward = t ? t->rotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
        return Ray(onNear, forward);
    }
    const glm::vec3 eye = transform() ? transform()->position() : glm::vec3(0.0f);
    return Ray(onNear, onNear - eye);
}

Ray Camera::ScreenPointToRay(const glm::vec3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

glm::mat4 Camera::worldToScreenMatrix() const {
    const Rect r = pixelRect();
    const float sx = r.width * 0.5f, sy = r.height * 0.5f;
    const float cx = r.x + sx, cy = r.y + sy;
    glm::mat4 m(0.0f); // column-major: m[col][row]
    if (orthographic_) {
        const glm::vec2 half = HalfExtents(1.0f);
        m[0][0] = sx / half.x;
        m[1][1] = sy / half.y;
        m[2][2] = 1.0f;
        m[3][0] = cx;
        m[3][1] = cy;
        m[3][3] = 1.0f;
    } else {
        const glm::vec2 half = HalfExtents(1.0f); // at unit distance
        m[0][0] = sx / half.x;
        m[1][1] = sy / half.y;
        // The centre is multiplied by depth here because the later division by w, which is that
        // depth, takes it out again.
        m[2][0] = cx;
        m[2][1] = cy;
        m[2][2] = 1.0f;
        m[2][3] = 1.0f; // w = depth
    }
    return m * worldToCameraMatrix();
}

float Camera::PixelsPerUnit(float distance) const {
    const glm::vec2 half = HalfExtents(orthographic_ ? 1.0f : std::max(distance, 1e-6f));
    // An orthographic size of 5 on a rectangle 1080 pixels high gives 540 / 5 = 108 pixels per
    // unit.
    return half.y > 0 ? pixelRect().height * 0.5f / half.y : 0.0f;
}

} // namespace engine
