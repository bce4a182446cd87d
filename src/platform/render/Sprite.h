#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/Image.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawList.h"

namespace engine {

class Texture;

// A picture as the scene uses it: a region of a texture with a pivot (the
// point that sits on the object's position) and a scale (pixels per world
// unit). Shared and immutable; pictures made once by the content code are
// used by every renderer and UI image that shows them.
class Sprite {
  public:
    // `rect` is in texture pixels from the top-left corner (the whole texture
    // when empty); `pivot` in [0, 1] of the region from its bottom-left corner.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Borders border = {});
    static std::shared_ptr<Sprite> FromImage(Image image, glm::vec2 pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = 100.0f, Borders border = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const Borders& border() const { return border_; }
    UvRect uv() const { return uv_; }
    // Size of the region in world units.
    glm::vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The region around the object's origin, in local units at scale 1.
    Bounds bounds() const;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Sprite(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, Borders border);

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    Borders border_;
    UvRect uv_;
    std::string name_;
};

} // namespace engine
