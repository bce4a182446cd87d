/*
 * Builds a UI element's triangles, tints them and adds them to a draw list. Subclasses fill a
 * UIMesh in local space through OnPopulateMesh, and mesh() keeps that result until something it
 * depends on changes. Draw keeps a second copy, transformed and tinted, and refreshes it when the
 * mesh version, the transform version or the tint differs. Fades change the tint alone, so they do
 * not rebuild the local mesh.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiKinds.h"

namespace engine::ui {

void UIMesh::Clear() {
    vertices.clear();
    indices.clear();
    parts.clear();
}

// A part is a run of vertices and triangles with one texture. Setting the same texture again
// continues the run, and a last part without triangles is given the new texture instead of being
// left empty.
void UIMesh::SetTexture(std::shared_ptr<Texture> texture) {
    if (!parts.empty() && parts.back().texture == texture) return;
    if (!parts.empty() && parts.back().indexCount == 0) {
        parts.back().texture = std::move(texture);
        return;
    }
    Part p;
    p.texture = std::move(texture);
    p.firstVertex = static_cast<int>(vertices.size());
    p.firstIndex = static_cast<int>(indices.size());
    parts.push_back(std::move(p));
}

int UIMesh::AddVertex(glm::vec2 position, Color32 color, glm::vec2 uv) {
    if (parts.empty()) SetTexture(nullptr);
    vertices.push_back({position, color, uv});
    ++parts.back().vertexCount;
    return static_cast<int>(vertices.size()) - 1;
}

// Indices count from the start of the whole mesh, but Draw copies part by part, so a triangle must
// use vertices of the current part.
void UIMesh::AddTriangle(int a, int b, int c) {
    if (parts.empty()) SetTexture(nullptr);
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    parts.back().indexCount += 3;
}

void UIMesh::AddQuad(glm::vec2 mn, glm::vec2 mx, glm::vec2 uvMin, glm::vec2 uvMax, Color32 color) {
    // uv v runs downwards in the texture: the bottom edge takes uvMax.y.
    const int a = AddVertex(mn, color, {uvMin.x, uvMax.y});
    const int b = AddVertex({mx.x, mn.y}, color, {uvMax.x, uvMax.y});
    const int c = AddVertex(mx, color, {uvMax.x, uvMin.y});
    const int d = AddVertex({mn.x, mx.y}, color, {uvMin.x, uvMin.y});
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// ---------------------------------------------------------------------------

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

void Graphic::SetVerticesDirty() {
    meshDirty_ = true;
}

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return detail::Is(t, detail::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

// The nearest canvas at or above this object, whether or not it is enabled.
Canvas* Graphic::canvas() const {
    for (const Transform* t = gameObject() ? transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (detail::Is(c.get(), detail::kCanvas)) return static_cast<Canvas*>(c.get());
    return nullptr;
}

// Worked out on demand from unscaled time, so no update step is needed. Fading alpha from 1 to 0
// over 0.2 seconds gives 0.75 after 0.05 seconds. The first test also avoids dividing by zero.
Color Graphic::currentTint() const {
    if (fadeDuration_ <= 0.0f) return tintTo_;
    const float t = static_cast<float>((Time::unscaledTime() - fadeStart_) / fadeDuration_);
    if (t >= 1.0f) return tintTo_;
    return Color::Lerp(tintFrom_, tintTo_, std::max(0.0f, t));
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool useAlpha) {
    // Starts from the tint shown now, read before the fade fields are overwritten, so interrupting
    // a fade causes no jump.
    const Color from = currentTint();
    Color to = target;
    if (!useAlpha) to.a = from.a;
    tintFrom_ = from;
    tintTo_ = to;
    fadeStart_ = Time::unscaledTime();
    fadeDuration_ = std::max(0.0f, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    // Takes the present colour as the target, so a colour fade in progress stops where it is.
    CrossFadeColor(currentTint().WithAlpha(alpha), duration, true);
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint);
}

const UIMesh& Graphic::mesh(const Canvas* drawnBy) {
    const RectTransform* rt = rectTransform();
    const uint64_t rv = rt ? rt->rectVersion() : 0;
    const float scale = drawnBy ? drawnBy->rootCanvas()->scaleFactor() : 1.0f;
    const float ppu = drawnBy ? drawnBy->rootCanvas()->referencePixelsPerUnit() : 100.0f;
    if (meshDirty_ || rv != meshRectVersion_ || scale != meshScale_ || ppu != meshPixelsPerUnit_) {
        // Cleared before OnPopulateMesh, so a graphic that marks itself dirty while filling is
        // rebuilt on the next call.
        meshDirty_ = false;
        meshRectVersion_ = rv;
        meshScale_ = scale;
        meshPixelsPerUnit_ = ppu;
        mesh_->Clear();
        OnPopulateMesh(mesh_);
        ++meshVersion_;
    }
    return mesh_;
}

// Returns whether anything was added to the list. The graphic's own colour is not in the tint,
// which is why its alpha is tested separately below.
bool Graphic::Draw(DrawList& list, const Canvas* drawnBy, float alpha, const IntRect* clip) {
    Color tint = currentTint();
    tint.a *= alpha;
    // Invisible (its colour or a group above at alpha 0): not even its triangles are rebuilt.
    if (tint.a <= 0.0f || color_.a <= 0.0f) return false;
    const UIMesh& m = mesh(drawnBy);
    if (m.empty()) return false;
    const Color32 t32 = Color32::From(tint);
    const uint64_t tv = transform()->version();
    if (screenMeshVersion_ != meshVersion_ || screenTransformVersion_ != tv || !(screenTint_ == t32)) {
        screenMeshVersion_ = meshVersion_;
        screenTransformVersion_ = tv;
        screenTint_ = t32;
        const glm::mat4& w = transform()->localToWorldMatrix();
        screen_->resize(m.vertices.size());
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        // A tint equal to the default Color32 is treated as no change, and vertex colours are
        // copied as they are.
        const bool plainTint = t32 == Color32{};
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const Vertex& v = m.vertices[i];
            const glm::vec4 p = w * glm::vec4(v.position, 0.0f, 1.0f);
            Vertex& o = screen_[i];
            o.position = {p.x, p.y};
            o.uv = v.uv;
            if (plainTint) {
                o.color = v.color;
            } else {
                // Adding 127 rounds to the nearest value: 100 and 130 give 13127 / 255 = 51, where
                // plain division would give 50.
                auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
                o.color = {mul(v.color.r, t32.r), mul(v.color.g, t32.g), mul(v.color.b, t32.b),
                           mul(v.color.a, t32.a)};
            }
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        screenMinX_ = x0;
        screenMinY_ = y0;
        screenMaxX_ = x1;
        screenMaxY_ = y1;
    }
    // Bounds that merely touch the clip edge count as outside. A graphic partly inside is still
    // added whole.
    if (clip && (screenMaxX_ <= static_cast<float>(clip->x) ||
                 screenMinX_ >= static_cast<float>(clip->x + clip->width) ||
                 screenMaxY_ <= static_cast<float>(clip->y) ||
                 screenMinY_ >= static_cast<float>(clip->y + clip->height)))
        return false;
    for (const UIMesh::Part& part : m.parts) {
        if (part.indexCount == 0) continue;
        auto r = list.Reserve(part.texture.get(), part.vertexCount, part.indexCount);
        std::copy_n(screen_.begin() + part.firstVertex, part.vertexCount, r.vertices);
        // Moves indices from mesh numbering to the list's: with firstVertex 8 and baseVertex 100
        // the shift is 92, so index 9 becomes 101, the part's second vertex.
        const int shift = r.baseVertex - part.firstVertex;
        for (int i = 0; i < part.indexCount; ++i)
            r.indices[i] = m.indices[static_cast<size_t>(part.firstIndex + i)] + shift;
    }
    return true;
}

} // namespace engine::ui
