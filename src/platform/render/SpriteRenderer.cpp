/*
 * Places a sprite's local box in the world and adds it to the draw list as one tinted quad.
 * WorldCorners serves both the bounds and the drawing, so the two agree under rotation and scale.
 */
#include "platform/render/SpriteRenderer.h"

#include <glm/common.hpp>

#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace engine {

void SpriteRenderer::WorldCorners(glm::vec3 (&out)[4]) const {
    // Needs a sprite; both callers check first. The corners run bottom-left, bottom-right,
    // top-right, top-left.
    const Bounds b = sprite_->bounds();
    const glm::vec3 mn = b.min(), mx = b.max();
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec3 local[4] = {{mn.x, mn.y, 0}, {mx.x, mn.y, 0}, {mx.x, mx.y, 0}, {mn.x, mx.y, 0}};
    for (int i = 0; i < 4; ++i)
        out[i] = glm::vec3(m * glm::vec4(local[i], 1.0f));
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_ || !transform())
        return Bounds(transform() ? transform()->position() : glm::vec3(0), glm::vec3(0));
    glm::vec3 c[4];
    WorldCorners(c);
    glm::vec3 mn = c[0], mx = c[0];
    // Rotation can make any corner the extreme one, so all four are compared.
    for (const auto& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::FromMinMax(mn, mx);
}

void SpriteRenderer::Render(const RenderContext& ctx) {
    if (!sprite_ || color_.a <= 0.0f) return;
    glm::vec3 w[4];
    WorldCorners(w);
    const glm::vec2 s[4] = {ctx.Project(w[0]), ctx.Project(w[1]), ctx.Project(w[2]), ctx.Project(w[3])};
    UvRect uv = sprite_->uv();
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad keeps its
    // place.
    if (flipX_) std::swap(uv.u0, uv.u1);
    if (flipY_) std::swap(uv.v0, uv.v1);
    ctx.list->AddQuad(sprite_->texture().get(), s, uv, Color32::From(color_));
}

} // namespace engine
