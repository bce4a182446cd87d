#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/render/Ray.h"

namespace engine {

// A view of the world. It looks along its object's local +z with +y up (a
// camera at z = −10 with no rotation sees the x–y plane, x to the right).
//
// Coordinates: viewport points are in [0, 1] across the camera's rectangle
// from its bottom-left corner, screen points in pixels from the screen's
// bottom-left corner; in both, z is the distance in front of the camera in
// world units.
class Camera : public Copyable<Camera> {
  public:
    enum class ClearFlags { SolidColor, Nothing };

    ~Camera() override;

    // The camera marked main, else the first enabled one (lowest depth); null when none.
    static Camera* main();
    // Every enabled camera in the scene, in drawing order (lowest depth first).
    static std::vector<Camera*> allCameras();

    bool isMain() const { return isMain_; }
    void SetMain(bool main) { isMain_ = main; }

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    // Half the visible height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float v) { orthographicSize_ = v; }
    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float v) { fieldOfView_ = v; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }

    // Width over height: the pixel rectangle's unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    // The part of the screen drawn, in [0, 1] from the bottom-left corner.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    // The same in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Drawing order among cameras: lower first.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }

    glm::vec3 WorldToViewportPoint(const glm::vec3& p) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& v) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& p) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& s) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& s) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& v) const;
    // From the near plane through the point, along the view.
    Ray ViewportPointToRay(const glm::vec3& v) const;
    Ray ScreenPointToRay(const glm::vec3& s) const;
    Ray ScreenPointToRay(const glm::vec2& s) const { return ScreenPointToRay(glm::vec3(s, 0.0f)); }

    // World → camera space (x right, y up, z forward).
    glm::mat4 worldToCameraMatrix() const;
    // World → screen pixels. For an orthographic camera the result needs no
    // division; for a perspective one divide x and y by w.
    glm::mat4 worldToScreenMatrix() const;
    // Screen pixels per world unit at distance `distance` (the same at any distance when orthographic).
    float PixelsPerUnit(float distance = 1.0f) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnDisableImpl();
    glm::vec3 CameraToWorld(const glm::vec3& c) const;
    glm::vec3 WorldToCamera(const glm::vec3& p) const;
    // Half extents of the view at distance z (orthographic: independent of z).
    glm::vec2 HalfExtents(float z) const;

    bool isMain_ = false;
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = 0.0f;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0.0f;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    Color background_ = Color::Hex(0x1B2A4A);
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    uint64_t order_ = 0; // when it was enabled, for equal depths
};

} // namespace engine
