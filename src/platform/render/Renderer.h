#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"
#include "platform/render/Bounds.h"

namespace engine {

class Camera;
class DrawList;

// What a renderer needs to put itself on screen for one camera.
struct RenderContext {
    DrawList* list = nullptr;
    const Camera* camera = nullptr;
    glm::mat4 worldToScreen{1.0f};
    bool perspective = false;
    // Screen pixels per world unit (at unit distance for a perspective camera).
    float pixelsPerUnit = 100.0f;

    glm::vec2 Project(const glm::vec3& p) const {
        const glm::vec4 s = worldToScreen * glm::vec4(p, 1.0f);
        if (perspective) return s.w > 1e-6f ? glm::vec2(s.x / s.w, s.y / s.w) : glm::vec2(-1e9f);
        return {s.x, s.y};
    }
};

// Base of everything the cameras draw. While enabled on an active object it
// is in the drawing list; cameras draw it in order of sorting order (lower
// first), then farther before nearer, then in the order renderers were enabled.
class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The world-space box around what it draws.
    virtual Bounds bounds() const = 0;
    // Whether some camera drew it in the last rendered frame.
    bool isVisible() const { return visible_; }

    // Adds this renderer's triangles to ctx.list.
    virtual void Render(const RenderContext& ctx) = 0;

    // Subclasses hook in through OnRendererEnable/Disable, which keeps the
    // drawing list right whatever they do.
    void OnEnable() final;
    void OnDisable() final;

    // Every renderer in the drawing list, in no particular order.
    static const std::vector<Renderer*>& enabledRenderers();
    uint64_t enableOrder() const { return enableOrder_; }

  protected:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

  private:
    friend class RenderPass;
    void Unregister();

    int sortingOrder_ = 0;
    // Its place among the enabled renderers, and whether the last frame drew it.
    Transient<int, -1> slot_;
    Transient<uint64_t> enableOrder_;
    Transient<bool> visible_;
};

} // namespace engine
