/*
 * Turns a texture region, a pivot and a scale into the UV rectangle and local box that drawing
 * needs. Both factories end in the constructor, which checks its input and works out the UVs once.
 */
#include "platform/render/Sprite.h"

#include <stdexcept>

#include "platform/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot,
                                       float pixelsPerUnit, Borders border) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::FromImage(Image image, glm::vec2 pivot, float pixelsPerUnit, Borders border) {
    return Create(Texture::Create(std::move(image)), {}, pivot, pixelsPerUnit, border);
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit,
               Borders border)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit),
      border_(border) {
    if (!texture_) throw std::invalid_argument("a sprite needs a texture");
    // Written as a negation so that NaN is refused along with zero and negative values; size()
    // divides by this number.
    if (!(pixelsPerUnit_ > 0))
        throw std::invalid_argument("a sprite needs a positive number of pixels per unit");
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    if (rect_.width <= 0 || rect_.height <= 0) rect_ = {0, 0, tw, th};
    // A 64-pixel-wide region at x = 64 of a 256-pixel texture gets u from 0.25 to 0.5.
    if (tw > 0 && th > 0)
        uv_ = {rect_.x / tw, rect_.y / th, (rect_.x + rect_.width) / tw, (rect_.y + rect_.height) / th};
}

Bounds Sprite::bounds() const {
    const glm::vec2 s = size();
    // The box's centre relative to the pivot: a 200 × 100 region at 100 pixels per unit with pivot
    // (0, 0) is 2 × 1 units, centred on (1, 0.5).
    const glm::vec2 c = (glm::vec2(0.5f) - pivot_) * s;
    return Bounds({c.x, c.y, 0.0f}, {s.x, s.y, 0.0f});
}

} // namespace engine
