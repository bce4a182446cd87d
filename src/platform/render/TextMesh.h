#pragma once
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"

namespace engine {

class Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label in the world. The string is rendered once (through the text
// cache) at the pixel size it covers on screen, so it stays sharp at any
// window size; colour changes, moves and scale animations only change how the
// cached picture is drawn.
class TextMesh : public Copyable<TextMesh, Renderer> {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Glyph size in pixels at `pixelsPerUnit` (100 px per unit at the reference screen).
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    // Extra scale of the whole label.
    float characterSize() const { return characterSize_; }
    void SetCharacterSize(float size);
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu);
    TextAnchor anchor() const { return anchor_; }
    void SetAnchor(TextAnchor a) { anchor_ = a; }
    // Font, baked fill, outline, shadow, line alignment and wrap width (in
    // font-size pixels); its size field is ignored in favour of fontSize.
    const TextStyle& style() const { return style_; }
    void SetStyle(const TextStyle& style);
    // Tint of the drawn label (fades and colour animations).
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    // The picture last drawn and the style it was rasterised with (null and
    // the label's own style before the first draw).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    TextStyle rasterStyle() const { return rasterSize_ > 0 ? RasterStyle(rasterSize_) : style_; }

    // Size of the label in local units (at scale 1).
    glm::vec2 size() const;
    Bounds bounds() const override;
    void Render(const RenderContext& ctx) override;

  private:
    TextStyle RasterStyle(int rasterSize) const;
    void Refresh(int rasterSize) const;
    void LocalRect(glm::vec2& min, glm::vec2& max) const;

    std::string text_;
    int fontSize_ = 30;
    float characterSize_ = 1.0f;
    float pixelsPerUnit_ = 100.0f;
    TextAnchor anchor_ = TextAnchor::MiddleCenter;
    TextStyle style_;
    Color color_ = Color::white();

    mutable std::shared_ptr<Texture> texture_;
    mutable int rasterSize_ = 0;
    mutable bool dirty_ = true;
};

} // namespace engine
