#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Texture.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

glm::vec2 UvAt(const Rect& dst, const UvRect& uv, glm::vec2 p) {
    // Linear map from the rectangle to the uv region; v runs downwards.
    const float tx = dst.width != 0 ? (p.x - dst.x) / dst.width : 0.0f;
    const float ty = dst.height != 0 ? (p.y - dst.y) / dst.height : 0.0f;
    return {uv.u0 + (uv.u1 - uv.u0) * tx, uv.v1 + (uv.v0 - uv.v1) * ty};
}

} // namespace

Color32 Color32::From(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

IntRect IntRect::Intersect(const IntRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    clipStack_.clear();
}

void DrawList::PushClip(const IntRect& rect) {
    IntRect r = rect;
    if (!clipStack_.empty()) r = clips_[static_cast<size_t>(clipStack_.back())].Intersect(r);
    r.width = std::max(0, r.width);
    r.height = std::max(0, r.height);
    clips_.push_back(r);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

void DrawList::Extend(const Texture* texture, int indexCount, BlendMode blend) {
    if (!texture) texture = Texture::White().get();
    const int clip = currentClip();
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.texture == texture && last.clip == clip && last.blend == blend) {
            last.indexCount += indexCount;
            return;
        }
    }
    commands_.push_back({texture, static_cast<int>(indices_.size()) - indexCount, indexCount, clip, blend});
}

DrawList::Reservation DrawList::Reserve(const Texture* texture, int vertexCount, int indexCount,
                                        BlendMode blend) {
    const size_t v0 = vertices_.size();
    const size_t i0 = indices_.size();
    vertices_.resize(v0 + static_cast<size_t>(vertexCount));
    indices_.resize(i0 + static_cast<size_t>(indexCount));
    Extend(texture, indexCount, blend);
    return {vertices_.data() + v0, indices_.data() + i0, static_cast<int>(v0)};
}

void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices, BlendMode blend) {
    if (indices.empty() || vertices.empty()) return;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.reserve(indices_.size() + indices.size());
    for (int i : indices)
        indices_.push_back(base + i);
    Extend(texture, static_cast<int>(indices.size()), blend);
}

void DrawList::AddQuad(const Texture* texture, const glm::vec2 (&c)[4], const UvRect& uv, Color32 color,
                       BlendMode blend) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({c[0], color, {uv.u0, uv.v1}});
    vertices_.push_back({c[1], color, {uv.u1, uv.v1}});
    vertices_.push_back({c[2], color, {uv.u1, uv.v0}});
    vertices_.push_back({c[3], color, {uv.u0, uv.v0}});
    const int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
    Extend(texture, 6, blend);
}

void DrawList::AddRect(const Texture* texture, const Rect& d, const UvRect& uv, Color32 color,
                       BlendMode blend) {
    const glm::vec2 c[4] = {
        {d.x, d.y}, {d.x + d.width, d.y}, {d.x + d.width, d.y + d.height}, {d.x, d.y + d.height}};
    AddQuad(texture, c, uv, color, blend);
}

void DrawList::AddSolidRect(const Rect& dst, Color32 color) {
    AddRect(nullptr, dst, {}, color);
}

void DrawList::AddRotatedRect(const Texture* texture, const Rect& d, glm::vec2 pivot, float radians,
                              const UvRect& uv, Color32 color) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    auto turn = [&](float x, float y) {
        const float dx = x - pivot.x, dy = y - pivot.y;
        return glm::vec2{pivot.x + dx * cs - dy * sn, pivot.y + dx * sn + dy * cs};
    };
    const glm::vec2 c[4] = {turn(d.x, d.y), turn(d.x + d.width, d.y), turn(d.x + d.width, d.y + d.height),
                            turn(d.x, d.y + d.height)};
    AddQuad(texture, c, uv, color);
}

void DrawList::AddNineSlice(const Texture* texture, const Rect& d, const UvRect& uv, const Borders& b,
                            float borderScale, Color32 color, bool fillCenter) {
    if (b.empty()) {
        if (fillCenter) AddRect(texture, d, uv, color);
        return;
    }
    const float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->height()) : 1.0f;
    float l = b.left * borderScale, r = b.right * borderScale;
    float bo = b.bottom * borderScale, t = b.top * borderScale;
    if (l + r > d.width && l + r > 0) {
        const float k = d.width / (l + r);
        l *= k;
        r *= k;
    }
    if (bo + t > d.height && bo + t > 0) {
        const float k = d.height / (bo + t);
        bo *= k;
        t *= k;
    }
    const float xs[4] = {d.x, d.x + l, d.x + d.width - r, d.x + d.width};
    const float ys[4] = {d.y, d.y + bo, d.y + d.height - t, d.y + d.height};
    const float us[4] = {uv.u0, uv.u0 + b.left / tw, uv.u1 - b.right / tw, uv.u1};
    const float vs[4] = {uv.v1, uv.v1 - b.bottom / th, uv.v0 + b.top / th, uv.v0};

    auto [vtx, idx, base] = Reserve(texture, 16, fillCenter ? 54 : 48);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            vtx[row * 4 + col] = {{xs[col], ys[row]}, color, {us[col], vs[row]}};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const int a = base + row * 4 + col;
            const int q[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int k = 0; k < 6; ++k)
                idx[n++] = q[k];
        }
    }
}

void DrawList::AddRadialFill(const Texture* texture, const Rect& d, const UvRect& uv, float amount,
                             RadialOrigin origin, bool clockwise, Color32 color) {
    if (!(amount > 0.0f) || d.width <= 0 || d.height <= 0) return;
    if (amount >= 1.0f) {
        AddRect(texture, d, uv, color);
        return;
    }
    constexpr float kPi = std::numbers::pi_v<float>;
    const glm::vec2 c{d.centerX(), d.centerY()};
    const float hw = d.width * 0.5f, hh = d.height * 0.5f;
    float start = 0;
    switch (origin) {
    case RadialOrigin::Bottom:
        start = -kPi / 2;
        break;
    case RadialOrigin::Right:
        start = 0;
        break;
    case RadialOrigin::Top:
        start = kPi / 2;
        break;
    case RadialOrigin::Left:
        start = kPi;
        break;
    }
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;

    auto edgePoint = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return glm::vec2{c.x + dx * t, c.y + dy * t};
    };

    // Points along the sweep: its start, every corner it passes, its end.
    glm::vec2 pts[7];
    int n = 0;
    pts[n++] = edgePoint(start);
    const float cornerAngle = std::atan2(hh, hw);
    const float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2 * kPi - cornerAngle};
    // Corners in sweep order: their offset from the start, walking in `dir`.
    float offsets[4];
    for (int i = 0; i < 4; ++i) {
        float off = (corners[i] - start) * dir;
        off = std::fmod(off, 2 * kPi);
        if (off < 0) off += 2 * kPi;
        offsets[i] = off;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return offsets[a] < offsets[b]; });
    for (int k = 0; k < 4; ++k) {
        const float off = offsets[order[k]];
        if (off > 0 && off < sweep) pts[n++] = edgePoint(start + dir * off);
    }
    pts[n++] = edgePoint(start + dir * sweep);

    auto [vtx, idx, base] = Reserve(texture, n + 1, (n - 1) * 3);
    vtx[0] = {c, color, UvAt(d, uv, c)};
    for (int i = 0; i < n; ++i)
        vtx[i + 1] = {pts[i], color, UvAt(d, uv, pts[i])};
    for (int i = 0; i + 1 < n; ++i) {
        idx[i * 3] = base;
        idx[i * 3 + 1] = base + 1 + i;
        idx[i * 3 + 2] = base + 2 + i;
    }
}

} // namespace engine
