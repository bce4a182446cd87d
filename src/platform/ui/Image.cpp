/*
 * Builds the triangles of an image as a plain quad, a nine-part grid with fixed borders, or a
 * partial fill that is either straight or radial. The setters ignore unchanged values and
 * otherwise only mark the element stale; the base class calls OnPopulateMesh later, when the mesh
 * is next needed. Changes that can alter the preferred size mark the layout as well, the others
 * just the vertices.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {
namespace {

UvRect SpriteUv(const std::shared_ptr<Sprite>& s) {
    return s ? s->uv() : UvRect{};
}

// uv of a local point of `r`, for a picture spread over `r`.
glm::vec2 UvAt(const Rect& r, const UvRect& uv, glm::vec2 p) {
    // A side of zero length takes the first edge of the picture instead of dividing by zero.
    const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    return {uv.u0 + (uv.u1 - uv.u0) * tx, uv.v1 + (uv.v0 - uv.v1) * ty};
}

void AddRectQuad(UIMesh& mesh, const Rect& r, const UvRect& uv, Color32 color) {
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {uv.u0, uv.v0}, {uv.u1, uv.v1}, color);
}

} // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    // Compared by pointer, so changes made inside the same sprite object are not noticed here.
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    SetAllDirty();
}

void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    SetAllDirty();
}

void Image::SetPreserveAspect(bool v) {
    if (v == preserveAspect_) return;
    preserveAspect_ = v;
    // The preferred size does not depend on this flag, so the layout is left alone.
    SetVerticesDirty();
}

void Image::SetFillCenter(bool v) {
    if (v == fillCenter_) return;
    fillCenter_ = v;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod m) {
    if (m == fillMethod_) return;
    fillMethod_ = m;
    // An origin number means a different side for each method, so it goes back to 0. Set the
    // origin after the method, or it is lost.
    fillOrigin_ = 0;
    SetVerticesDirty();
}

void Image::SetFillAmount(float v) {
    // Clamped before the comparison, so setting 1.2 on a full image rebuilds nothing.
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool v) {
    if (v == fillClockwise_) return;
    fillClockwise_ = v;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float v) {
    // The lower limit keeps the divisions by this value away from zero.
    v = std::max(0.01f, v);
    if (v == pixelsPerUnitMultiplier_) return;
    pixelsPerUnitMultiplier_ = v;
    SetAllDirty();
}

// Sprite pixels per canvas unit: a sprite of 200 on a reference of 100 gives 2, so 64 pixels span
// 32 units. A reference of zero or less counts as 100.
float Image::PixelsPerUnitWith(float referencePixelsPerUnit) const {
    const float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
    return spritePpu / (referencePixelsPerUnit > 0 ? referencePixelsPerUnit : 100.0f);
}

float Image::pixelsPerUnit() const {
    // Looks the canvas up in the hierarchy, so it works outside a mesh rebuild; PopulateSliced
    // uses the values of the canvas that is drawing.
    const Canvas* c = canvas();
    return PixelsPerUnitWith(c ? c->rootCanvas()->referencePixelsPerUnit() : 100.0f);
}

float Image::preferredWidth() const {
    if (!sprite_) return 0.0f;
    const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
    // A sliced image asks only for room for its borders. Borders of 12 and 12 at ppu 2 need 12
    // units. The multiplier affects this case alone.
    if (type_ == Type::Sliced) return (sprite_->border().left + sprite_->border().right) / ppu;
    return sprite_->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite_) return 0.0f;
    const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier_;
    if (type_ == Type::Sliced) return (sprite_->border().bottom + sprite_->border().top) / ppu;
    return sprite_->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    const float ppu = pixelsPerUnit();
    // Both anchors are brought together first, so that the size delta is not added to a stretched
    // span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite_->rect().width / ppu, sprite_->rect().height / ppu});
    SetAllDirty();
}

// Shrinks the rectangle to the sprite's proportions when the aspect is kept, sharing out the spare
// room by the pivot. A square sprite in 200 by 100 becomes 100 wide, and with pivot.x 0.5 it moves
// 50 to the right.
Rect Image::DrawingRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect_ || !sprite_ || type_ == Type::Sliced || r.width <= 0 || r.height <= 0) return r;
    const float sw = sprite_->rect().width, sh = sprite_->rect().height;
    if (sw <= 0 || sh <= 0) return r;
    const glm::vec2 pivot = rt->pivot();
    const float spriteRatio = sw / sh, rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void Image::OnPopulateMesh(UIMesh& mesh) {
    const Color32 c = Color32::From(color());
    // Set before any vertex is added, so that they all fall in this texture's run; without a
    // sprite the run is a solid colour.
    mesh.SetTexture(sprite_ ? sprite_->texture() : nullptr);
    switch (type_) {
    case Type::Simple:
        PopulateSimple(mesh, c);
        break;
    case Type::Sliced:
        if (hasBorder())
            PopulateSliced(mesh, c);
        else
            PopulateSimple(mesh, c);
        break;
    case Type::Filled:
        PopulateFilled(mesh, c);
        break;
    }
}

void Image::PopulateSimple(UIMesh& mesh, Color32 color) const {
    const Rect r = DrawingRect();
    if (r.width == 0 || r.height == 0) return;
    AddRectQuad(mesh, r, SpriteUv(sprite_), color);
}

// Needs a sprite, which it reads without a null check. It fills the whole rectangle, since
// preserveAspect does not apply to sliced images.
void Image::PopulateSliced(UIMesh& mesh, Color32 color) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    if (r.width == 0 || r.height == 0) return;
    const Borders& b = sprite_->border();
    const float ppu = PixelsPerUnitWith(referencePixelsPerUnit()) * pixelsPerUnitMultiplier_;
    float l = b.left / ppu, rr = b.right / ppu, bo = b.bottom / ppu, t = b.top / ppu;
    // Not room for the borders at their size: shrink them together so they meet without overlapping.
    if (l + rr > std::abs(r.width) && l + rr > 0) {
        // Width 30 with borders 20 and 40 gives k = 0.5, so they become 10 and 20 and the middle
        // column vanishes.
        const float k = std::abs(r.width) / (l + rr);
        l *= k;
        rr *= k;
    }
    if (bo + t > std::abs(r.height) && bo + t > 0) {
        const float k = std::abs(r.height) / (bo + t);
        bo *= k;
        t *= k;
    }
    const UvRect uv = sprite_->uv();
    // Borders are in pixels and uvs are fractions of the whole texture, so they are divided by the
    // texture's size, not the sprite's.
    const float tw = static_cast<float>(std::max(1, sprite_->texture() ? sprite_->texture()->width() : 1));
    const float th = static_cast<float>(std::max(1, sprite_->texture() ? sprite_->texture()->height() : 1));
    const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
    // Uses the unshrunk borders: a border squeezed on screen still shows all of its artwork.
    const float us[4] = {uv.u0, uv.u0 + b.left / tw, uv.u1 - b.right / tw, uv.u1};
    // v runs downwards: the bottom row is v1.
    const float vs[4] = {uv.v1, uv.v1 - b.bottom / th, uv.v0 + b.top / th, uv.v0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter_) continue;
            // A missing border or a squeezed-out middle leaves cells without area, which are
            // skipped.
            if (xs[col + 1] - xs[col] == 0 || ys[row + 1] - ys[row] == 0) continue;
            mesh.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row + 1]},
                         {us[col + 1], vs[row]}, color);
        }
    }
}

void Image::PopulateFilled(UIMesh& mesh, Color32 color) const {
    if (fillAmount_ < 0.001f) return;
    const Rect r = DrawingRect();
    if (r.width == 0 || r.height == 0) return;
    const UvRect uv = SpriteUv(sprite_);
    // A full image needs no fan or cut, whatever the method.
    if (fillAmount_ >= 1.0f) {
        AddRectQuad(mesh, r, uv, color);
        return;
    }
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        Rect part = r;
        if (fillMethod_ == FillMethod::Horizontal) {
            part.width = r.width * fillAmount_;
            if (fillOrigin_ == static_cast<int>(OriginHorizontal::Right)) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * fillAmount_;
            if (fillOrigin_ == static_cast<int>(OriginVertical::Top)) part.y = r.yMax() - part.height;
        }
        // The uvs are taken against the full rectangle, so the picture is cut off, not squashed. A
        // quarter fill from the right of a 200 wide image covers x 150 to 200 and the last quarter
        // of u.
        const glm::vec2 a = UvAt(r, uv, {part.x, part.yMax()}); // top-left: (u0, v0)
        const glm::vec2 b = UvAt(r, uv, {part.xMax(), part.y}); // bottom-right: (u1, v1)
        mesh.AddQuad({part.x, part.y}, {part.xMax(), part.yMax()}, a, b, color);
        return;
    }

    // Radial 360: a fan around the centre, swept on the rectangle taken as a
    // square of side 2 (so a quarter of the amount is a quarter of the area).
    constexpr float kPi = std::numbers::pi_v<float>;
    float start = -kPi / 2; // Bottom
    // The mask keeps any origin number within the four cases.
    switch (static_cast<Origin360>(fillOrigin_ & 3)) {
    case Origin360::Bottom:
        start = -kPi / 2;
        break;
    case Origin360::Right:
        start = 0;
        break;
    case Origin360::Top:
        start = kPi / 2;
        break;
    case Origin360::Left:
        start = kPi;
        break;
    }
    // Angles grow anticlockwise, so a clockwise sweep counts down.
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 2 * kPi;
    // Pushes a direction out to the border of the square by dividing by its larger component: 30°
    // gives (0.866, 0.5) and so (1, 0.577). The divisor cannot be zero, as sine and cosine never
    // vanish together.
    auto edge = [](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float m = std::max(std::abs(dx), std::abs(dy));
        return glm::vec2{dx / m, dy / m};
    };
    glm::vec2 pts[7];
    int n = 0;
    pts[n++] = edge(start);
    // Corners of the square at 45°, 135°, 225°, 315°, in sweep order from the start.
    float offsets[4];
    for (int i = 0; i < 4; ++i) {
        const float corner = kPi / 4 + static_cast<float>(i) * kPi / 2;
        // How far along the sweep the corner lies, from 0 up to a full turn. fmod keeps the sign,
        // hence the correction below: clockwise from the top, the 45° corner is at 45°, while the
        // 135° one comes out at -45° and becomes 315°.
        float off = std::fmod((corner - start) * dir, 2 * kPi);
        if (off < 0) off += 2 * kPi;
        offsets[i] = off;
    }
    // The corners were visited anticlockwise from 45°, but the fan needs them in the order the
    // sweep meets them.
    std::sort(offsets, offsets + 4);
    // Only corners strictly inside the sweep are added, as one at its end would repeat the last
    // point. A half fill from the bottom passes two corners, making four points and three
    // triangles.
    for (float off : offsets)
        if (off > 0 && off < sweep) pts[n++] = edge(start + dir * off);
    pts[n++] = edge(start + dir * sweep);

    const glm::vec2 centre{r.centerX(), r.centerY()};
    const glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
    // Stretches the square onto the rectangle, so the points stay on its outline whatever its
    // proportions.
    auto place = [&](glm::vec2 q) { return centre + q * half; };
    const int c = mesh.AddVertex(centre, color, UvAt(r, uv, centre));
    int prev = -1;
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = place(pts[i]);
        const int v = mesh.AddVertex(p, color, UvAt(r, uv, p));
        // The first point has no predecessor and only opens the fan. Triangles wind with the
        // sweep, so a clockwise fill winds opposite to AddQuad.
        if (prev >= 0) mesh.AddTriangle(c, prev, v);
        prev = v;
    }
}

} // namespace engine::ui
