/*
 * Breaks a label's string into lines, fits them to its rectangle and emits one textured quad for
 * each line that has a picture. Setters that affect the lines move a version counter on, and the
 * layout and preferred-size caches compare that counter, the scale and the rectangle to decide
 * whether to work again. Measuring is done in pixels, canvas units times the root canvas's scale
 * factor, and results are divided by the scale on the way back. Preparing, warming and drawing all
 * take their style from DrawStyle, so the pictures made early are asked for with the same style
 * later.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "platform/core/Runtime.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiState.h"

namespace engine::ui {
namespace {

// Length in bytes of the UTF-8 sequence starting with `c`.
size_t Utf8Length(unsigned char c) {
    // A stray continuation byte or an invalid lead counts as one byte, so a caller stepping by
    // this length always advances. The length is not checked against the end of the string; 0xE2
    // as the last byte still gives 3.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

// Keeps empty pieces: "a  b" split at spaces gives "a", "" and "b", and an empty string gives one
// empty piece. The pieces are views into `s`, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// Only plain fills are remembered: the style's other fields take no part in the key.
float Measure(std::string_view s, const TextStyle& style) {
    return RuntimeParts::ui().textMetrics.Width(s, style);
}

} // namespace

// Moving the counter makes every cached size stale at once without laying anything out, so several
// setters in a row can share one later layout.
void Text::Changed() {
    ++version_;
    SetAllDirty();
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}

void Text::SetFont(std::string path) {
    if (path == font_) return;
    font_ = std::move(path);
    Changed();
}

void Text::SetFontSize(int size) {
    // Clamped before the comparison, so setting 2000 twice stores 1000 and counts as a change only
    // the first time.
    size = std::clamp(size, 1, 1000);
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}

void Text::SetAlignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    // Alignment only shifts finished lines, so the version stays and the cached layout is used
    // again; only the quads need rebuilding.
    SetVerticesDirty();
}

void Text::SetLineSpacing(float v) {
    if (v == lineSpacing_) return;
    lineSpacing_ = v;
    Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrap w) {
    if (w == horizontalOverflow_) return;
    horizontalOverflow_ = w;
    Changed();
}

void Text::SetVerticalOverflow(VerticalWrap w) {
    if (w == verticalOverflow_) return;
    verticalOverflow_ = w;
    Changed();
}

void Text::SetResizeTextForBestFit(bool v) {
    if (v == bestFit_) return;
    bestFit_ = v;
    Changed();
}

void Text::SetResizeTextMinSize(int v) {
    // The minimum may end up above the maximum here, whichever setter runs first; Fit puts the two
    // in order.
    v = std::max(1, v);
    if (v == bestFitMin_) return;
    bestFitMin_ = v;
    Changed();
}

void Text::SetResizeTextMaxSize(int v) {
    v = std::max(1, v);
    if (v == bestFitMax_) return;
    bestFitMax_ = v;
    Changed();
}

void Text::SetOutline(float width, const Color& color) {
    width = std::max(0.0f, width);
    if (width == outlineWidth_ && color == outlineColor_) return;
    outlineWidth_ = width;
    outlineColor_ = color;
    Changed();
}

void Text::SetShadow(glm::vec2 offset, const Color& color) {
    if (offset == shadowOffset_ && color == shadowColor_) return;
    shadowOffset_ = offset;
    shadowColor_ = color;
    Changed();
}

float Text::CurrentScale() const {
    const Canvas* c = canvas();
    return c ? c->rootCanvas()->scaleFactor() : 1.0f;
}

TextStyle Text::RasterStyle(int fontPx, float scale) const {
    TextStyle s;
    s.font = font_;
    s.size = fontPx;
    s.fill = Color::white();
    if (outlineWidth_ > 0) {
        // A wanted outline never rounds away: width 0.5 at scale 0.5 is 0.25 pixels, which rounds
        // to 0 and is raised to 1.
        s.outline = std::max(1, static_cast<int>(std::lround(outlineWidth_ * scale)));
        s.outlineColor = outlineColor_;
    }
    if (shadowOffset_ != glm::vec2(0.0f) && shadowColor_.a > 0) {
        // The cache's shadow offset runs down the picture; ours runs up the screen.
        s.shadow = {static_cast<int>(std::lround(shadowOffset_.x * scale)),
                    static_cast<int>(std::lround(-shadowOffset_.y * scale))};
        s.shadowColor = shadowColor_;
    }
    return s;
}

// `tint` goes in as the label's colour and comes out as what the vertices must still apply. With
// an outline, (1, 0.5, 0, 0.4) becomes an opaque (1, 0.5, 0) fill and a tint of (1, 1, 1, 0.4), so
// a fade does not change the style.
TextStyle Text::DrawStyle(int fontPx, float scale, Color& tint) const {
    TextStyle style = RasterStyle(fontPx, scale);
    // With an outline or a shadow the fill colour is baked in, so that the
    // outline keeps its own colour; alone, the white fill takes the tint.
    const bool baked = style.outline > 0 || style.shadow != glm::ivec2(0);
    if (baked) {
        style.fill = Color(tint.r, tint.g, tint.b, 1.0f);
        tint = Color(1, 1, 1, tint.a);
    }
    return style;
}

Text::Layout Text::LayOut(std::string_view text, int fontSize, float scale, float width) const {
    Layout l;
    l.fontPx = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)), 1, 512);
    TextStyle fill = RasterStyle(l.fontPx, scale);
    // Lines are measured by their fill alone, so adding an outline or a shadow never moves a line
    // break, and the style stays one that the metrics remember.
    fill.outline = 0;
    fill.shadow = {0, 0};
    l.lineSkipPx = RuntimeParts::ui().textMetrics.LineHeight(fill);
    l.fontHeightPx = l.lineSkipPx;
    // The font size and line metrics are already filled in, so an empty text still reports a
    // usable size but has no lines.
    if (text.empty()) return l;
    const bool wrap = horizontalOverflow_ == HorizontalWrap::Wrap && width > 0;
    // Half a pixel of slack keeps a line that just fits, such as one in a rectangle set to
    // preferredWidth, from wrapping through float rounding.
    const float maxPx = width * scale + 0.5f;
    auto push = [&](std::string_view line) {
        l.lines.emplace_back(line);
        l.widths.push_back(Measure(line, fill));
    };
    for (std::string_view para : Split(text, '\n')) {
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // A paragraph that fits is taken as it stands, with its repeated spaces; only a wrapped
        // one is rebuilt word by word with single spaces.
        if (!wrap || Measure(para, fill) <= maxPx) {
            push(para);
            continue;
        }
        std::string line;
        for (std::string_view word : Split(para, ' ')) {
            if (word.empty()) continue;
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // The whole candidate is measured, not the sum of its words, since joined text need
            // not be as wide as its parts.
            if (Measure(candidate, fill) <= maxPx) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) push(line);
            // push has copied the text into the layout, so the buffer can be emptied for the next
            // line.
            line.clear();
            if (Measure(word, fill) <= maxPx) {
                line = std::string(word);
                continue;
            }
            // A word wider than the rectangle breaks between characters (at least one a line).
            size_t i = 0;
            // `i` is the start of the current piece and `end` grows by whole characters. The first
            // character is taken unmeasured, so the loop advances even in a very narrow rectangle.
            // With characters 20 pixels wide and a limit of 100.5, five fit (100) and the sixth
            // (120) starts a new line.
            while (i < word.size()) {
                size_t end = i + Utf8Length(static_cast<unsigned char>(word[i]));
                while (end < word.size()) {
                    const size_t next = end + Utf8Length(static_cast<unsigned char>(word[end]));
                    if (Measure(word.substr(i, next - i), fill) > maxPx) break;
                    end = next;
                }
                // A sequence cut short at the end of the word can carry `end` past it.
                end = std::min(end, word.size());
                if (end == word.size()) {
                    // The tail stays open as the current line, so the next word may still join it.
                    line = std::string(word.substr(i));
                } else {
                    push(word.substr(i, end - i));
                }
                i = end;
            }
        }
        if (!line.empty()) push(line);
    }
    return l;
}

// Spacing applies between lines, and the last one adds its full font height. Three lines with skip
// and height 40, spacing 1.5 and scale 2 give (2 * 40 * 1.5 + 40) / 2 = 80 canvas units.
float Text::BlockHeight(const Layout& l, float scale) const {
    if (l.lines.empty()) return 0.0f;
    const float n = static_cast<float>(l.lines.size());
    return ((n - 1.0f) * static_cast<float>(l.lineSkipPx) * lineSpacing_ +
            static_cast<float>(l.fontHeightPx)) /
           scale;
}

Text::Layout Text::Fit(std::string_view text, float scale, const Rect& r) const {
    // Widths are tested as well as height, because with horizontal overflow nothing wraps and a
    // line can be too wide at any size.
    auto fits = [&](const Layout& l) {
        if (BlockHeight(l, scale) > r.height + 0.5f / scale) return false;
        for (float w : l.widths)
            if (w > r.width * scale + 0.5f) return false;
        return true;
    };
    Layout out;
    if (bestFit_ && !text.empty()) {
        int lo = std::min(bestFitMin_, bestFitMax_), hi = std::max(bestFitMin_, bestFitMax_);
        // The smallest size is laid out first and not tested: it is the answer when nothing fits.
        Layout best = LayOut(text, lo, scale, r.width);
        // Binary search for the largest fitting size; `best` holds the layout for `lo` throughout.
        // From 10 to 40 it tries 25, then 33 if that fits or 17 if not. Rounding the middle up
        // matters: with 24 and 25 left it tries 25, where rounding down would try 24 forever.
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            Layout l = LayOut(text, mid, scale, r.width);
            if (fits(l)) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid - 1;
            }
        }
        out = std::move(best);
    } else {
        out = LayOut(text, fontSize_, scale, r.width);
    }
    if (verticalOverflow_ == VerticalWrap::Truncate && r.height > 0) {
        // Lines that would stick out below the rectangle are dropped; the first always stays.
        while (out.lines.size() > 1 && BlockHeight(out, scale) > r.height + 0.5f / scale) {
            // Lines and widths are parallel, so both lose their last entry.
            out.lines.pop_back();
            out.widths.pop_back();
        }
    }
    return out;
}

// Height is part of the key because best fit and truncation depend on it. The reference is to the
// member, so a later call after a change overwrites what it shows.
const Text::Layout& Text::CurrentLayout() {
    const float scale = CurrentScale();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    if (layoutVersion_ == version_ && layoutScale_ == scale && layoutWidth_ == r.width &&
        layoutHeight_ == r.height)
        return layout_;
    layoutVersion_ = version_;
    layoutScale_ = scale;
    layoutWidth_ = r.width;
    layoutHeight_ = r.height;
    layout_ = Fit(text_, scale, r);
    return layout_;
}

void Text::Prepare(std::string_view text) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty() || drawnVersion_ != version_) return;
    const float scale = CurrentScale();
    // Calls Fit directly, so the cached layout of the text on show is left alone.
    const Layout l = Fit(text, scale, rt->rect());
    Color tint = color();
    const TextStyle style = DrawStyle(l.fontPx, scale, tint);
    for (const std::string& line : l.lines)
        if (!line.empty()) TextCache::Instance().Get(line, style);
}

void Text::Warm() {
    if (!rectTransform() || text_.empty()) return;
    // Must come before `layoutScale_` is read below, since this call brings it up to date.
    const Layout& l = CurrentLayout();
    Color tint = color();
    const TextStyle style = DrawStyle(l.fontPx, layoutScale_, tint);
    RenderPass* pass = RenderPass::Current();
    for (const std::string& line : l.lines) {
        if (line.empty()) continue;
        std::shared_ptr<Texture> texture = TextCache::Instance().Get(line, style);
        if (pass) pass->PrepareAhead(texture);
    }
}

// Turns the pixel size back into canvas units: 32 at scale 1.1 rasterises at 35 pixels, and 35 /
// 1.1 rounds to 32 again. Where the 512-pixel limit applies, the result is smaller than the size
// asked for.
int Text::resolvedFontSize() {
    const Layout& l = CurrentLayout();
    const float scale = layoutScale_ > 0 ? layoutScale_ : 1.0f;
    return static_cast<int>(std::lround(static_cast<float>(l.fontPx) / scale));
}

const std::vector<std::string>& Text::lines() {
    return CurrentLayout().lines;
}

float Text::preferredWidth() const {
    const float scale = CurrentScale();
    if (preferredVersion_ != version_ || preferredScale_ != scale) {
        preferredVersion_ = version_;
        preferredScale_ = scale;
        // No rectangle width matches -1, so the preferred height is worked out anew for the new
        // text or scale.
        preferredHeightWidth_ = -1.0f;
        // Width 0 turns wrapping off, so the result is the widest paragraph at the set font size;
        // best fit plays no part.
        const Layout l = LayOut(text_, fontSize_, scale, 0.0f);
        float w = 0.0f;
        for (float x : l.widths)
            w = std::max(w, x);
        preferredWidth_ = w / scale;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    preferredWidth(); // brings the cache to this version and scale
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // Wrapping makes the height depend on the current width, so it has a key of its own.
    if (preferredHeightWidth_ != width) {
        preferredHeightWidth_ = width;
        const float scale = preferredScale_;
        preferredHeight_ = BlockHeight(LayOut(text_, fontSize_, scale, width), scale);
    }
    return preferredHeight_;
}

void Text::OnPopulateMesh(UIMesh& mesh) {
    const RectTransform* rt = rectTransform();
    // Set before the early returns, so a label drawn while empty also counts as drawn and Prepare
    // will work for it.
    drawnVersion_ = version_;
    if (!rt || text_.empty()) return;
    const Layout& l = CurrentLayout();
    const float scale = layoutScale_;
    if (l.lines.empty()) return;
    Color tint = color();
    const TextStyle style = DrawStyle(l.fontPx, scale, tint);
    const Color32 c = Color32::From(tint);
    const Rect r = rt->rect();
    // The anchor's value is read as row * 3 + column: 5 gives column 2 and row 1, right-aligned
    // and vertically centred.
    const int a = static_cast<int>(alignment_);
    const int col = a % 3, row = a / 3;
    const float block = BlockHeight(l, scale);
    const float top = row == 0 ? r.yMax() : row == 1 ? r.centerY() + block * 0.5f : r.y + block;
    const float skip = static_cast<float>(l.lineSkipPx) * lineSpacing_ / scale;
    // Where the fill starts inside a cached picture (outline and shadow pad it).
    const float padX = static_cast<float>(style.outline + std::max(0, -style.shadow.x)) / scale;
    // The style's y runs down, so only a shadow going up the screen (negative here) pads the top:
    // outline 2 and shadow y -3 at scale 1 give 5 units.
    const float padTop = static_cast<float>(style.outline + std::max(0, -style.shadow.y)) / scale;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        // An empty line draws nothing but keeps its place, as positions come from the index `i`.
        if (l.lines[i].empty()) continue;
        std::shared_ptr<Texture> tex = TextCache::Instance().Get(l.lines[i], style);
        if (!tex) continue;
        const float w = l.widths[i] / scale;
        const float x = col == 0 ? r.x : col == 1 ? r.centerX() - w * 0.5f : r.xMax() - w;
        const float lineTop = top - static_cast<float>(i) * skip;
        // The quad takes its size from the picture, padding included, while `x` and `lineTop`
        // place the fill; shifting by the padding makes the fill, not the outline, line up with
        // the rectangle.
        const glm::vec2 mx{x - padX + static_cast<float>(tex->width()) / scale, lineTop + padTop};
        const glm::vec2 mn{x - padX, mx.y - static_cast<float>(tex->height()) / scale};
        mesh.SetTexture(tex);
        mesh.AddQuad(mn, mx, {0, 0}, {1, 1}, c);
    }
}

} // namespace engine::ui
