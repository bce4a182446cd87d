#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

} // namespace

const glm::mat4& BoxCollider::WorldToLocal() const {
    const Transform* t = transform();
    if (t->version() != cachedVersion_) {
        worldToLocal_ = glm::inverse(t->localToWorldMatrix());
        // A transform scaled to nothing has no inverse: such a box cannot be hit.
        if (!Finite(worldToLocal_)) worldToLocal_ = glm::mat4(0.0f);
        cachedVersion_ = t->version();
    }
    return worldToLocal_;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const glm::mat4& m = WorldToLocal();
    if (m[3][3] == 0.0f) return false;
    // The ray in local space. Local and world points correspond linearly, so
    // the ray parameter is the same in both: a world distance, as the world
    // direction has unit length.
    const glm::vec3 o(m * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d(m * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 lo = center_ - size_ * 0.5f;
    const glm::vec3 hi = center_ + size_ * 0.5f;
    float tmin = -Physics::Infinity, tmax = Physics::Infinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0) return false;
    const bool inside = tmin < 0;
    const float t = inside ? 0.0f : tmin;
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.origin + ray.direction * t;
    if (inside || axis < 0) {
        hit.normal = -ray.direction;
    } else {
        glm::vec3 n(0.0f);
        n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
        // Normals go to world space by the transpose of the inverse matrix.
        hit.normal = glm::normalize(glm::vec3(glm::transpose(m) * glm::vec4(n, 0.0f)));
    }
    return true;
}

Bounds BoxCollider::bounds() const {
    const glm::mat4& l2w = transform()->localToWorldMatrix();
    const glm::vec3 h = size_ * 0.5f;
    glm::vec3 mn(Physics::Infinity), mx(-Physics::Infinity);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            center_ + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        const glm::vec3 p(l2w * glm::vec4(corner, 1.0f));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::FromMinMax(mn, mx);
}

} // namespace engine
