#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

// A text label laid out in its rectangle.
//
// Lines break at line feeds and, when wrapping, between words (inside a word
// only when the word alone is wider than the rectangle). Each line is drawn
// from the render layer's text cache, rasterised at the canvas's pixel size
// (the element's own scale is left to the geometry, so a label that pops in
// does not rasterise every frame). The fill is white in the cached picture and
// tinted by the colour, so colour changes and fades cost nothing; an outline
// or a shadow (for light text on art) keeps its own colour.
class Text : public Copyable<Text, Graphic>, public ILayoutElement {
  public:
    enum class HorizontalWrap { Wrap, Overflow };
    enum class VerticalWrap { Truncate, Overflow };

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // Font file; empty for the default font (Quicksand Bold, else DejaVu Sans Bold).
    const std::string& font() const { return font_; }
    void SetFont(std::string path);
    // Glyph size in canvas units.
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // Distance between baselines as a multiple of the font's line height.
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v);
    HorizontalWrap horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrap w);
    VerticalWrap verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrap w);
    // Shrinks the font (down to resizeTextMinSize) until the text fits the rectangle.
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return bestFitMin_; }
    void SetResizeTextMinSize(int v);
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMaxSize(int v);

    // Outline width in canvas units (0: none).
    float outlineWidth() const { return outlineWidth_; }
    const Color& outlineColor() const { return outlineColor_; }
    void SetOutline(float width, const Color& color = Color::Hex(0x1B2A4A));
    // Shadow offset in canvas units, x right and y up ((0, 0): none).
    glm::vec2 shadowOffset() const { return shadowOffset_; }
    const Color& shadowColor() const { return shadowColor_; }
    void SetShadow(glm::vec2 offset, const Color& color = Color(0, 0, 0, 0.5f));

    // Rasterises what the label would show for `text` in its current
    // rectangle, font and colour, without showing it: a label about to get a
    // known text (the next coin amount) takes the rasterising off the frame
    // that sets it. Nothing visible changes. A label not drawn since its text
    // last changed (a headless run draws nothing) prepares nothing.
    void Prepare(std::string_view text);
    // Lays out and rasterises the label's own text now, as its next drawing
    // would, and hands the pictures to the render pass to prepare ahead
    // (RenderPass::PrepareAhead): a screen about to show spreads the cost over
    // the frames before.
    void Warm();

    // The font size in use after best fit.
    int resolvedFontSize();
    // Lines as laid out for the current rectangle.
    const std::vector<std::string>& lines();

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

  protected:
    void OnPopulateMesh(UIMesh& mesh) override;

  private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<float> widths; // pixels, fill only
        int fontPx = 0;
        int lineSkipPx = 0;
        int fontHeightPx = 0;
    };
    TextStyle RasterStyle(int fontPx, float scale) const;
    // The style the lines are drawn with, and the tint left for the geometry.
    TextStyle DrawStyle(int fontPx, float scale, Color& tint) const;
    // Lays `text` out at `fontSize` canvas units for a rectangle `width` wide (≤ 0: no wrapping).
    Layout LayOut(std::string_view text, int fontSize, float scale, float width) const;
    // Lays `text` out for the rectangle `r`: best fit, then truncation.
    Layout Fit(std::string_view text, float scale, const Rect& r) const;
    float BlockHeight(const Layout& l, float scale) const;
    const Layout& CurrentLayout();
    float CurrentScale() const;
    void Changed();

    std::string text_;
    std::string font_;
    int fontSize_ = 32;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    HorizontalWrap horizontalOverflow_ = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow_ = VerticalWrap::Truncate;
    bool bestFit_ = false;
    int bestFitMin_ = 10;
    int bestFitMax_ = 40;
    float outlineWidth_ = 0.0f;
    Color outlineColor_ = Color::Hex(0x1B2A4A);
    glm::vec2 shadowOffset_{0.0f};
    Color shadowColor_ = Color(0, 0, 0, 0.5f);

    // Layout cache: valid for this text version, scale and rectangle width.
    Layout layout_;
    uint64_t version_ = 1;
    uint64_t layoutVersion_ = 0;
    uint64_t drawnVersion_ = 0; // the text version last turned into triangles
    float layoutScale_ = 0.0f;
    float layoutWidth_ = -1.0f;
    float layoutHeight_ = -1.0f;
    mutable uint64_t preferredVersion_ = 0;
    mutable float preferredScale_ = 0.0f;
    mutable float preferredWidth_ = 0.0f;
    mutable float preferredHeightWidth_ = -1.0f;
    mutable float preferredHeight_ = 0.0f;
};

} // namespace engine::ui
