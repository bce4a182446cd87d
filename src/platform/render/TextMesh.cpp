/*
 * Draws a string as one textured quad in the world, using a picture from the shared text cache.
 * The setters just mark that picture stale; Refresh fetches another when it is stale or the wanted
 * pixel size changes. Render picks the size from the screen scale, while size and bounds reuse the
 * last one, or the font size before any draw.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/core/Transform.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace engine {

void TextMesh::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextMesh::SetFontSize(int size) {
    // RasterStyle divides by the font size, so it must stay above zero.
    size = std::max(1, size);
    if (size == fontSize_) return;
    fontSize_ = size;
    dirty_ = true;
}

void TextMesh::SetCharacterSize(float size) {
    characterSize_ = size;
    dirty_ = true;
}

void TextMesh::SetPixelsPerUnit(float ppu) {
    pixelsPerUnit_ = ppu > 0 ? ppu : 100.0f;
    dirty_ = true;
}

void TextMesh::SetStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    dirty_ = true;
}

TextStyle TextMesh::RasterStyle(int rasterSize) const {
    TextStyle s = style_;
    const float k = static_cast<float>(rasterSize) / static_cast<float>(fontSize_);
    s.size = rasterSize;
    // At font size 30 and raster size 45, k is 1.5 and an outline of 2 becomes 3. The floor of 1
    // keeps a thin outline from rounding away.
    if (style_.outline > 0) s.outline = std::max(1, static_cast<int>(std::lround(style_.outline * k)));
    s.shadow = {static_cast<int>(std::lround(style_.shadow.x * k)),
                static_cast<int>(std::lround(style_.shadow.y * k))};
    // Zero would turn width wrapping off, hence the floor of 1.
    if (style_.wrapWidth > 0) s.wrapWidth = std::max(1, static_cast<int>(std::lround(style_.wrapWidth * k)));
    return s;
}

void TextMesh::Refresh(int rasterSize) const {
    if (!dirty_ && rasterSize == rasterSize_) return;
    // Recorded even when no picture results, so a failed string is not requested again until
    // something changes.
    rasterSize_ = rasterSize;
    dirty_ = false;
    texture_ = text_.empty() ? nullptr : TextCache::Instance().Get(text_, RasterStyle(rasterSize));
}

glm::vec2 TextMesh::size() const {
    if (dirty_ || rasterSize_ <= 0) Refresh(rasterSize_ > 0 ? rasterSize_ : fontSize_);
    if (!texture_) return {0, 0};
    // Dividing by the raster size cancels the picture's resolution: with font size 30 and 100
    // pixels per unit, 200 texels rastered at 60 span 1 unit.
    const float unitsPerTexel =
        static_cast<float>(fontSize_) * characterSize_ / (pixelsPerUnit_ * static_cast<float>(rasterSize_));
    return {texture_->width() * unitsPerTexel, texture_->height() * unitsPerTexel};
}

void TextMesh::LocalRect(glm::vec2& mn, glm::vec2& mx) const {
    const glm::vec2 s = size();
    const int a = static_cast<int>(anchor_);
    // Relies on the enum's row-by-row order: LowerCenter is 7, giving column 1, row 2.
    const int col = a % 3, row = a / 3; // row 0 = upper
    mn.x = col == 0 ? 0.0f : col == 1 ? -s.x * 0.5f : -s.x;
    mn.y = row == 0 ? -s.y : row == 1 ? -s.y * 0.5f : 0.0f;
    mx = mn + s;
}

Bounds TextMesh::bounds() const {
    const Transform* t = transform();
    glm::vec2 mn, mx;
    LocalRect(mn, mx);
    if (!t) return Bounds::FromMinMax({mn, 0}, {mx, 0});
    const glm::mat4& m = t->localToWorldMatrix();
    glm::vec3 lo(1e30f), hi(-1e30f);
    // All four corners are needed because rotation can make any of them the extreme.
    for (glm::vec2 c : {mn, glm::vec2(mx.x, mn.y), mx, glm::vec2(mn.x, mx.y)}) {
        const glm::vec3 p(m * glm::vec4(c, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

void TextMesh::Render(const RenderContext& ctx) {
    if (text_.empty() || color_.a <= 0.0f) return;
    // Rasterise at the size the glyphs cover on screen, ignoring the object's
    // own scale so that a popping label does not re-render every frame.
    const float screenPx =
        static_cast<float>(fontSize_) * characterSize_ / pixelsPerUnit_ * ctx.pixelsPerUnit;
    // Outside these limits the quad keeps its size and the picture is stretched or shrunk.
    const int raster = std::clamp(static_cast<int>(std::lround(screenPx)), 4, 512);
    Refresh(raster);
    if (!texture_) return;
    glm::vec2 mn, mx;
    LocalRect(mn, mx);
    const glm::mat4& m = transform()->localToWorldMatrix();
    auto project = [&](float x, float y) { return ctx.Project(glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f))); };
    const glm::vec2 c[4] = {project(mn.x, mn.y), project(mx.x, mn.y), project(mx.x, mx.y),
                            project(mn.x, mx.y)};
    ctx.list->AddQuad(texture_.get(), c, {}, Color32::From(color_));
}

} // namespace engine
