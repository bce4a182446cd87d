#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/render/Renderer.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's transform, tinted.
class SpriteRenderer : public Copyable<SpriteRenderer, Renderer> {
  public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }

    // World box of the sprite; an empty box at the object's position without one.
    Bounds bounds() const override;
    void Render(const RenderContext& ctx) override;

  private:
    void WorldCorners(glm::vec3 (&out)[4]) const;

    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace engine
