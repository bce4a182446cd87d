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
    Append(texture ? texture : Texture::White().get(), currentClip(), blend, indexCount);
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

namespace engine {

double CoveredArea(const DrawList& list, const DrawList::Command& cmd, const IntRect& screen) {
    IntRect bound = screen;
    if (cmd.clip >= 0 && static_cast<size_t>(cmd.clip) < list.clips().size())
        bound = bound.Intersect(list.clips()[static_cast<size_t>(cmd.clip)]);
    if (bound.width <= 0 || bound.height <= 0) return 0.0;
    const float bx0 = static_cast<float>(bound.x), by0 = static_cast<float>(bound.y);
    const float bx1 = bx0 + static_cast<float>(bound.width), by1 = by0 + static_cast<float>(bound.height);
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    const int end = std::min(cmd.firstIndex + cmd.indexCount, static_cast<int>(idx.size()));
    double area = 0.0;
    // Each triangle cut to the rectangle, one edge at a time.
    glm::vec2 a[9], b[9];
    for (int t = std::max(0, cmd.firstIndex); t + 3 <= end; t += 3) {
        int n = 3;
        for (int k = 0; k < 3; ++k) {
            const int i = idx[static_cast<size_t>(t + k)];
            if (i < 0 || static_cast<size_t>(i) >= v.size()) {
                n = 0;
                break;
            }
            a[k] = v[static_cast<size_t>(i)].position;
        }
        for (int edge = 0; edge < 4 && n > 0; ++edge) {
            auto inside = [&](glm::vec2 p) {
                switch (edge) {
                case 0:
                    return p.x >= bx0;
                case 1:
                    return p.x <= bx1;
                case 2:
                    return p.y >= by0;
                default:
                    return p.y <= by1;
                }
            };
            auto cross = [&](glm::vec2 p, glm::vec2 q) {
                const bool vertical = edge < 2;
                const float line = edge == 0 ? bx0 : edge == 1 ? bx1 : edge == 2 ? by0 : by1;
                const float s = vertical ? (line - p.x) / (q.x - p.x) : (line - p.y) / (q.y - p.y);
                return p + (q - p) * s;
            };
            int m = 0;
            for (int k = 0; k < n; ++k) {
                const glm::vec2 p = a[k], q = a[(k + 1) % n];
                const bool pi = inside(p), qi = inside(q);
                if (pi) b[m++] = p;
                if (pi != qi) b[m++] = cross(p, q);
            }
            n = m;
            std::copy(b, b + m, a);
        }
        double twice = 0.0;
        for (int k = 0; k < n; ++k) {
            const glm::vec2 p = a[k], q = a[(k + 1) % n];
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        area += std::abs(twice) * 0.5;
    }
    return area;
}

} // namespace engine

// ---------------------------------------------------------------------------
// Fill reduction.

namespace engine {
namespace {

// Smallest opaque area worth an occluder or a split of its own: below it the
// extra geometry costs more than the pixels it saves.
constexpr float kMinOpaqueArea = 4096.0f;
// Smallest opaque middle drawn unblended on its own: below it the draw call of
// its own costs more than blending those pixels with the rest of the picture.
constexpr float kMinSplitArea = 16384.0f;
// A rectangle cut into more pieces than this is drawn as it is.
constexpr size_t kMaxFragments = 64;

bool Whole(float v) {
    return std::abs(v - std::round(v)) < 1e-3f;
}

// A box in screen pixels, y up.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return !(x0 < x1 && y0 < y1); }
    float area() const { return empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o) const { return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1; }
    bool Contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    Box Intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

Box ToBox(const IntRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.width),
            static_cast<float>(r.y + r.height)};
}

// The whole pixels a draw of `b` is sure to cover. Every renderer covers the
// pixels whose centres lie inside; one that truncates fractional rectangles
// (SDL's software copies) may cover one fewer at a fractional edge.
Box InnerPixels(const Box& b) {
    if (Whole(b.x0) && Whole(b.y0) && Whole(b.x1) && Whole(b.y1))
        return {std::round(b.x0), std::round(b.y0), std::round(b.x1), std::round(b.y1)};
    return {std::ceil(b.x0) + 1, std::ceil(b.y0) + 1, std::floor(b.x1) - 1, std::floor(b.y1) - 1};
}

// One drawable unit of the source: an upright rectangle of one colour whose
// texture coordinates follow its axes, or a triangle.
struct Piece {
    int command = 0;
    BlendMode blend = BlendMode::Blend;
    bool rect = false;
    bool exact = false;    // a plain colour, or a picture drawn texel for texel
    bool cuttable = false; // cut along whole pixels, it draws the same pixels
    bool cut = false;      // replaced by fragments (or dropped)
    int first = 0;         // triangle: its first index in the source
    Box box;
    float ul = 0, ur = 0, vb = 0, vt = 0; // u at x0 and x1, v at y0 (bottom) and y1 (top)
    Color32 color;
    float tw = 0, th = 0; // texture size of a texel-for-texel picture, 0 for a plain colour
};

// The texture coordinate of texel edge `k` of `size`, so that a renderer
// reading texels by truncating coordinate × size (SDL's software copies)
// finds k and not k − 1.
float TexelEdge(float k, float size) {
    float u = k / size;
    while (u * size < k)
        u = std::nextafter(u, 2.0f);
    return u;
}

glm::vec2 UvOf(const Piece& p, float x, float y) {
    const float tx = p.box.x1 != p.box.x0 ? (x - p.box.x0) / (p.box.x1 - p.box.x0) : 0.0f;
    const float ty = p.box.y1 != p.box.y0 ? (y - p.box.y0) / (p.box.y1 - p.box.y0) : 0.0f;
    return {p.ul + (p.ur - p.ul) * tx, p.vb + (p.vt - p.vb) * ty};
}

Piece Fragment(const Piece& p, const Box& b) {
    Piece f = p;
    const glm::vec2 lo = UvOf(p, b.x0, b.y0), hi = UvOf(p, b.x1, b.y1);
    f.box = b;
    f.ul = lo.x, f.vb = lo.y, f.ur = hi.x, f.vt = hi.y;
    if (p.tw > 0) {
        f.ul = TexelEdge(std::round(f.ul * p.tw), p.tw), f.ur = TexelEdge(std::round(f.ur * p.tw), p.tw);
        f.vb = TexelEdge(std::round(f.vb * p.th), p.th), f.vt = TexelEdge(std::round(f.vt * p.th), p.th);
    }
    f.cut = true;
    return f;
}

// `p` less the box `hole`, as up to four fragments.
void Subtract(const Piece& p, const Box& hole, std::vector<Piece>& out) {
    const Box& b = p.box;
    const Box h = hole.Intersect(b);
    if (h.empty()) {
        out.push_back(p);
        return;
    }
    if (h.y0 > b.y0) out.push_back(Fragment(p, {b.x0, b.y0, b.x1, h.y0}));
    if (h.y1 < b.y1) out.push_back(Fragment(p, {b.x0, h.y1, b.x1, b.y1}));
    if (h.x0 > b.x0) out.push_back(Fragment(p, {b.x0, h.y0, h.x0, h.y1}));
    if (h.x1 < b.x1) out.push_back(Fragment(p, {h.x1, h.y0, b.x1, h.y1}));
}

// Reads six indices as an upright rectangle: two triangles sharing a diagonal
// of its four corners, one colour, u following x and v following y.
bool ReadRect(const std::vector<Vertex>& v, const int* k, Piece& p) {
    int ids[4], n = 0;
    for (int i = 0; i < 6; ++i) {
        bool seen = false;
        for (int j = 0; j < n; ++j)
            seen = seen || ids[j] == k[i];
        if (!seen) {
            if (n == 4) return false;
            ids[n++] = k[i];
        }
    }
    if (n != 4) return false;
    const Vertex& a = v[static_cast<size_t>(ids[0])];
    Box b{a.position.x, a.position.y, a.position.x, a.position.y};
    for (int id : ids) {
        const Vertex& q = v[static_cast<size_t>(id)];
        b.x0 = std::min(b.x0, q.position.x), b.x1 = std::max(b.x1, q.position.x);
        b.y0 = std::min(b.y0, q.position.y), b.y1 = std::max(b.y1, q.position.y);
        if (!(q.color == a.color)) return false;
    }
    if (b.empty()) return false;
    int corner[4] = {-1, -1, -1, -1}; // bottom-left, bottom-right, top-left, top-right
    for (int id : ids) {
        const glm::vec2 q = v[static_cast<size_t>(id)].position;
        const bool left = q.x == b.x0, right = q.x == b.x1, bottom = q.y == b.y0, top = q.y == b.y1;
        if (!(left || right) || !(bottom || top)) return false;
        int& slot = corner[(top ? 2 : 0) + (right ? 1 : 0)];
        if (slot >= 0) return false;
        slot = id;
    }
    auto missing = [&](const int* t) {
        for (int c = 0; c < 4; ++c)
            if (t[0] != corner[c] && t[1] != corner[c] && t[2] != corner[c]) return c;
        return -1;
    };
    const int m1 = missing(k), m2 = missing(k + 3);
    if (m1 < 0 || m2 < 0 || m1 + m2 != 3) return false;
    const glm::vec2 bl = v[static_cast<size_t>(corner[0])].uv, br = v[static_cast<size_t>(corner[1])].uv;
    const glm::vec2 tl = v[static_cast<size_t>(corner[2])].uv, tr = v[static_cast<size_t>(corner[3])].uv;
    if (bl.x != tl.x || br.x != tr.x || bl.y != br.y || tl.y != tr.y) return false;
    p.rect = true;
    p.box = b;
    p.ul = bl.x, p.ur = br.x, p.vb = bl.y, p.vt = tl.y;
    p.color = a.color;
    return true;
}

// Whether an upright rectangle draws its picture texel for texel: unflipped,
// on whole pixels, from whole texels, one texel to a pixel.
bool TexelForTexel(const Piece& p, float tw, float th) {
    const Box& b = p.box;
    return p.ul < p.ur && p.vt < p.vb && Whole(b.x0) && Whole(b.y0) && Whole(p.ul * tw) && Whole(p.vt * th) &&
           std::abs((p.ur - p.ul) * tw - (b.x1 - b.x0)) < 1e-3f &&
           std::abs((p.vb - p.vt) * th - (b.y1 - b.y0)) < 1e-3f;
}

// The texel rectangle [x0, x1) × [y0, y1) (rows from the top) a draw of the
// uv range can sample; `exact` draws sample only the texels they cover,
// filtered ones their neighbours too.
struct Texels {
    int x0, y0, x1, y1;
};
Texels TexelsOf(const Texture& t, float umin, float umax, float vmin, float vmax, bool exact) {
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    if (exact)
        return {static_cast<int>(std::lround(umin * w)), static_cast<int>(std::lround(vmin * h)),
                static_cast<int>(std::lround(umax * w)), static_cast<int>(std::lround(vmax * h))};
    return {static_cast<int>(std::floor(umin * w - 0.5f)), static_cast<int>(std::floor(vmin * h - 0.5f)),
            static_cast<int>(std::floor(umax * w + 0.5f)) + 1,
            static_cast<int>(std::floor(vmax * h + 0.5f)) + 1};
}

// The largest opaque rectangle found by insetting `r` evenly and then letting
// each side out again; empty when there is none.
Texels OpaqueCore(const Texture& t, Texels r) {
    auto opaque = [&](const Texels& c) {
        return c.x0 < c.x1 && c.y0 < c.y1 && t.RegionOpaque(c.x0, c.y0, c.x1, c.y1);
    };
    const int half = std::min(r.x1 - r.x0, r.y1 - r.y0) / 2;
    int lo = 0, hi = half; // smallest even inset that is opaque, if any
    auto inset = [&](int k) { return Texels{r.x0 + k, r.y0 + k, r.x1 - k, r.y1 - k}; };
    if (!opaque(inset(hi > 0 ? hi - 1 : 0))) return {0, 0, 0, 0};
    hi = hi > 0 ? hi - 1 : 0;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (opaque(inset(mid)))
            hi = mid;
        else
            lo = mid + 1;
    }
    Texels c = inset(hi);
    // Each side on its own back towards the edge, as far as it stays opaque.
    for (int side = 0; side < 4; ++side) {
        int* edge = side == 0 ? &c.x0 : side == 1 ? &c.y0 : side == 2 ? &c.x1 : &c.y1;
        const int limit = side == 0 ? r.x0 : side == 1 ? r.y0 : side == 2 ? r.x1 : r.y1;
        const int sign = side < 2 ? -1 : 1;
        int good = 0, bad = std::abs(limit - *edge) + 1;
        const int start = *edge;
        while (bad - good > 1) {
            const int mid = (good + bad) / 2;
            *edge = start + sign * mid;
            if (opaque(c))
                good = mid;
            else
                bad = mid;
        }
        *edge = start + sign * good;
    }
    return c;
}

} // namespace

void DrawList::Append(const Texture* texture, int clip, BlendMode blend, int indexCount) {
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.texture == texture && last.clip == clip && last.blend == blend) {
            last.indexCount += indexCount;
            return;
        }
    }
    commands_.push_back({texture, static_cast<int>(indices_.size()) - indexCount, indexCount, clip, blend});
}

void DrawList::AssignPrefix(const DrawList& source, int indexCount) {
    Clear();
    indexCount = std::clamp(indexCount - indexCount % 3, 0, static_cast<int>(source.indices_.size()));
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    indices_.assign(source.indices_.begin(), source.indices_.begin() + indexCount);
    for (const Command& c : source.commands_) {
        if (c.firstIndex >= indexCount) break;
        Command cut = c;
        cut.indexCount = std::min(c.indexCount, indexCount - c.firstIndex);
        commands_.push_back(cut);
    }
}

void DrawList::AddPictureOver(const Texture* picture, const IntRect& area, int clip, BlendMode blend) {
    const float x0 = static_cast<float>(area.x), y0 = static_cast<float>(area.y);
    const float x1 = x0 + static_cast<float>(area.width), y1 = y0 + static_cast<float>(area.height);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{x0, y0}, {}, {0, 1}});
    vertices_.push_back({{x1, y0}, {}, {1, 1}});
    vertices_.push_back({{x1, y1}, {}, {1, 0}});
    vertices_.push_back({{x0, y1}, {}, {0, 0}});
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    commands_.push_back({picture, static_cast<int>(indices_.size()), 6, clip, blend});
    indices_.insert(indices_.end(), quad, quad + 6);
}

void DrawList::AssignOver(const Texture* picture, const IntRect& screen, const DrawList& source,
                          int indexCount) {
    Clear();
    indexCount = std::clamp(indexCount - indexCount % 3, 0, static_cast<int>(source.indices_.size()));
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    AddPictureOver(picture, screen, -1, BlendMode::Opaque);
    indices_.insert(indices_.end(), source.indices_.begin() + indexCount, source.indices_.end());
    const int shift = 6 - indexCount;
    for (const Command& c : source.commands_) {
        const int end = c.firstIndex + c.indexCount;
        if (end <= indexCount) continue;
        Command rest = c;
        rest.firstIndex = std::max(c.firstIndex, indexCount) + shift;
        rest.indexCount = end - std::max(c.firstIndex, indexCount);
        commands_.push_back(rest);
    }
}

bool DrawList::FindBakeable(int command, const IntRect& screen, float minArea, IntRect& area) const {
    if (command < 0 || static_cast<size_t>(command) >= commands_.size()) return false;
    const Command& c = commands_[static_cast<size_t>(command)];
    const Texture* tex = c.texture;
    if (!tex || tex == Texture::White().get() || tex->deviceHeld() || c.blend == BlendMode::Opaque ||
        c.indexCount < 6 ||
        c.indexCount % 6 != 0 || c.firstIndex < 0 ||
        static_cast<size_t>(c.firstIndex + c.indexCount) > indices_.size())
        return false;
    Box bound = ToBox(screen);
    if (c.clip >= 0) bound = bound.Intersect(ToBox(clips_[static_cast<size_t>(c.clip)]));
    // Its corners' bounds first: most commands are too small to look at further.
    Box all{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const int k = indices_[static_cast<size_t>(i)];
        if (k < 0 || static_cast<size_t>(k) >= vertices_.size()) return false;
        const glm::vec2 q = vertices_[static_cast<size_t>(k)].position;
        all = {std::min(all.x0, q.x), std::min(all.y0, q.y), std::max(all.x1, q.x), std::max(all.y1, q.y)};
    }
    if (all.Intersect(bound).area() < minArea) return false;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    thread_local std::vector<Piece> rects;
    rects.clear();
    float covered = 0;
    bool stretched = false;
    for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 6) {
        Piece p;
        if (!ReadRect(vertices_, indices_.data() + i, p)) return false;
        for (const Piece& q : rects) // sharing an edge is fine, overlapping is not
            if (p.box.Overlaps(q.box) && p.box.Intersect(q.box).area() > 1e-3f) return false;
        stretched = stretched || !TexelForTexel(p, tw, th);
        covered += p.box.Intersect(bound).area();
        rects.push_back(p);
    }
    // Texel for texel already, small, or spread thin over a large picture: nothing to gain.
    const Box on{std::floor(std::max(all.x0, bound.x0)), std::floor(std::max(all.y0, bound.y0)),
                 std::ceil(std::min(all.x1, bound.x1)), std::ceil(std::min(all.y1, bound.y1))};
    if (!stretched || on.empty() || covered < minArea || covered < 0.7f * on.area()) return false;
    area = {static_cast<int>(on.x0), static_cast<int>(on.y0), static_cast<int>(on.x1 - on.x0),
            static_cast<int>(on.y1 - on.y0)};
    return true;
}

void DrawList::AssignBake(const DrawList& source, int command, glm::vec2 origin, BlendMode blend) {
    Clear();
    const Command& c = source.commands_[static_cast<size_t>(command)];
    int clip = -1;
    if (c.clip >= 0) {
        IntRect r = source.clips_[static_cast<size_t>(c.clip)];
        r.x -= static_cast<int>(origin.x), r.y -= static_cast<int>(origin.y);
        clips_.push_back(r);
        clip = 0;
    }
    for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        Vertex v = source.vertices_[static_cast<size_t>(source.indices_[static_cast<size_t>(i)])];
        v.position -= origin;
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(v);
    }
    commands_.push_back({c.texture, 0, c.indexCount, clip, blend});
}

void DrawList::AssignBaked(const DrawList& source, std::span<const Baked> baked) {
    Clear();
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    size_t next = 0;
    for (size_t k = 0; k < source.commands_.size(); ++k) {
        const Command& c = source.commands_[k];
        if (next < baked.size() && baked[next].command == static_cast<int>(k)) {
            AddPictureOver(baked[next].picture, baked[next].area, c.clip, c.blend);
            ++next;
            continue;
        }
        Command copy = c;
        copy.firstIndex = static_cast<int>(indices_.size());
        indices_.insert(indices_.end(), source.indices_.begin() + c.firstIndex,
                        source.indices_.begin() + c.firstIndex + c.indexCount);
        commands_.push_back(copy);
    }
}

bool DrawList::SameCommand(int a, const DrawList& other, int b) const {
    const Command& x = commands_[static_cast<size_t>(a)];
    const Command& y = other.commands_[static_cast<size_t>(b)];
    if (x.texture != y.texture || x.blend != y.blend || x.indexCount != y.indexCount) return false;
    const IntRect none{0, 0, -1, -1};
    const IntRect cx = x.clip >= 0 ? clips_[static_cast<size_t>(x.clip)] : none;
    const IntRect cy = y.clip >= 0 ? other.clips_[static_cast<size_t>(y.clip)] : none;
    if (!(cx == cy)) return false;
    for (int i = 0; i < x.indexCount; ++i) {
        const Vertex& p = vertices_[static_cast<size_t>(indices_[static_cast<size_t>(x.firstIndex + i)])];
        const Vertex& q =
            other.vertices_[static_cast<size_t>(other.indices_[static_cast<size_t>(y.firstIndex + i)])];
        if (p.position != q.position || !(p.color == q.color) || p.uv != q.uv) return false;
    }
    return true;
}

namespace {
// A mostly empty picture is drawn by its silhouette when it covers this share
// of the screen, and this many pixels: smaller, its empty corners cost less
// than the extra triangles.
constexpr float kMinSilhouetteShare = 0.02f;
constexpr float kMinSilhouetteArea = 64.0f * 64.0f;
} // namespace

bool DrawList::TakeSilhouettes(const DrawList& source, const IntRect& screen) {
    const float minArea =
        std::max(kMinSilhouetteArea,
                 kMinSilhouetteShare * static_cast<float>(screen.width) * static_cast<float>(screen.height));
    const std::vector<Vertex>& sv = source.vertices_;
    const std::vector<int>& si = source.indices_;
    bool found = false;
    for (const Command& c : source.commands_)
        if (c.texture && c.blend != BlendMode::Opaque && c.indexCount >= 6 && c.texture->silhouette())
            found = true;
    if (!found) return false;

    Clear();
    vertices_ = sv;
    clips_ = source.clips_;
    bool replaced = false;
    for (const Command& c : source.commands_) {
        // A command past the end of its indices is left out, as the reduction leaves it out.
        if (c.indexCount <= 0 || c.firstIndex < 0 ||
            c.firstIndex + c.indexCount > static_cast<int>(si.size()))
            continue;
        const int first = static_cast<int>(indices_.size());
        const int end = c.firstIndex + c.indexCount;
        const Texture::Silhouette* shape =
            c.texture && c.blend != BlendMode::Opaque ? c.texture->silhouette() : nullptr;
        int i = c.firstIndex;
        for (; shape && i + 6 <= end; i += 6) {
            // The whole picture on a parallelogram, as two triangles sharing a diagonal, in one colour.
            const int* k = si.data() + i;
            int corner[4] = {-1, -1, -1, -1}; // uv (0, 0), (1, 0), (0, 1), (1, 1)
            bool whole = true;
            for (int n = 0; n < 6 && whole; ++n) {
                if (k[n] < 0 || static_cast<size_t>(k[n]) >= sv.size()) {
                    whole = false;
                    break;
                }
                const Vertex& v = sv[static_cast<size_t>(k[n])];
                const bool u0 = v.uv.x == 0.0f, u1 = v.uv.x == 1.0f, v0 = v.uv.y == 0.0f, v1 = v.uv.y == 1.0f;
                if (!(u0 || u1) || !(v0 || v1)) {
                    whole = false;
                    break;
                }
                int& slot = corner[(v1 ? 2 : 0) + (u1 ? 1 : 0)];
                if (slot >= 0 && slot != k[n]) whole = false;
                slot = k[n];
                whole = whole && v.color == sv[static_cast<size_t>(k[0])].color;
            }
            for (int n = 0; n < 4 && whole; ++n)
                whole = corner[n] >= 0;
            if (whole) {
                auto missing = [&](const int* t) {
                    for (int n = 0; n < 4; ++n)
                        if (t[0] != corner[n] && t[1] != corner[n] && t[2] != corner[n]) return n;
                    return -1;
                };
                const int m1 = missing(k), m2 = missing(k + 3);
                whole = m1 >= 0 && m2 >= 0 && m1 + m2 == 3;
            }
            const glm::vec2 o = whole ? sv[static_cast<size_t>(corner[0])].position : glm::vec2{};
            const glm::vec2 x = whole ? sv[static_cast<size_t>(corner[1])].position : glm::vec2{};
            const glm::vec2 y = whole ? sv[static_cast<size_t>(corner[2])].position : glm::vec2{};
            const glm::vec2 z = whole ? sv[static_cast<size_t>(corner[3])].position : glm::vec2{};
            const glm::vec2 skew = o + z - x - y, ex = x - o, ey = y - o;
            // Small on screen, the empty corners cost less than the extra triangles.
            const float area = std::abs(ex.x * ey.y - ex.y * ey.x);
            if (!whole || std::abs(skew.x) > 1e-2f || std::abs(skew.y) > 1e-2f || area < minArea) {
                indices_.insert(indices_.end(), k, k + 6);
                continue;
            }
            // Texel (s, t) to the screen; the picture's far edges are taken
            // from the corners there, so that they lie where the rectangle's did.
            const float tw = static_cast<float>(c.texture->width()),
                        th = static_cast<float>(c.texture->height());
            const Color32 color = sv[static_cast<size_t>(k[0])].color;
            const int base = static_cast<int>(vertices_.size());
            for (const glm::vec2& p : shape->points) {
                const float a = p.x >= tw ? 1.0f : p.x / tw, b = p.y >= th ? 1.0f : p.y / th;
                glm::vec2 at;
                if (a == 1.0f && b == 1.0f)
                    at = z;
                else if (a == 1.0f)
                    at = x + b * (z - x);
                else if (b == 1.0f)
                    at = y + a * (z - y);
                else
                    at = o + a * (x - o) + b * (y - o);
                vertices_.push_back({at, color, {a, b}});
            }
            for (int n : shape->indices)
                indices_.push_back(base + n);
            replaced = true;
        }
        for (; i < end; ++i)
            indices_.push_back(si[static_cast<size_t>(i)]);
        const int count = static_cast<int>(indices_.size()) - first;
        if (count > 0) commands_.push_back({c.texture, first, count, c.clip, c.blend});
    }
    return replaced;
}

void DrawList::ReduceFill(const DrawList& source, const IntRect& screen, bool cutPictures) {
    if (cutPictures) {
        // Kept between calls for its storage: a frame with a silhouette in it
        // (a popup's rays) makes one every frame.
        thread_local DrawList shaped;
        if (shaped.TakeSilhouettes(source, screen)) {
            ReduceFillOf(shaped, screen, cutPictures);
            return;
        }
    }
    ReduceFillOf(source, screen, cutPictures);
}

void DrawList::ReduceFillOf(const DrawList& source, const IntRect& screen, bool cutPictures) {
    Clear();
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    const std::vector<Vertex>& sv = source.vertices_;
    const std::vector<int>& si = source.indices_;
    const Texture* white = Texture::White().get();

    // The source in drawing order, one piece per rectangle or triangle.
    std::vector<Piece> pieces;
    pieces.reserve(si.size() / 6 + 8);
    for (size_t c = 0; c < source.commands_.size(); ++c) {
        const Command& cmd = source.commands_[c];
        if (cmd.indexCount <= 0 || cmd.firstIndex < 0 ||
            cmd.firstIndex + cmd.indexCount > static_cast<int>(si.size()))
            continue;
        bool valid = true;
        for (int i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && valid; ++i)
            valid = si[static_cast<size_t>(i)] >= 0 &&
                    static_cast<size_t>(si[static_cast<size_t>(i)]) < sv.size();
        if (!valid) continue; // the device would read past its vertices: nothing to keep
        const Texture* tex = cmd.texture ? cmd.texture : white;
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        const int end = cmd.firstIndex + cmd.indexCount - cmd.indexCount % 3;
        for (int i = cmd.firstIndex; i < end;) {
            Piece p;
            p.command = static_cast<int>(c);
            p.blend = cmd.blend;
            p.first = i;
            if (i + 6 <= end && ReadRect(sv, si.data() + i, p)) {
                const Box& b = p.box;
                p.exact = tex == white || (cutPictures && TexelForTexel(p, tw, th));
                // A stretched picture cut on whole pixels keeps sampling where it did: each piece's
                // corners take the coordinates the whole one has there (to within a float's rounding).
                p.cuttable = p.exact || cutPictures;
                // A software renderer resamples a copy its clip cuts: such pictures stay whole.
                if (p.cuttable && tex != white && cmd.clip >= 0 &&
                    !b.Inside(ToBox(source.clips_[static_cast<size_t>(cmd.clip)])))
                    p.cuttable = p.exact = false;
                if (p.exact && tex != white) p.tw = tw, p.th = th;
                i += 6;
            } else {
                i += 3;
            }
            pieces.push_back(p);
        }
    }

    const Box screenBox = ToBox(screen);
    std::vector<Box> occluders; // opaque boxes drawn later than the piece at hand
    // What is kept of each piece: kept[range[n].first, range[n].second), filled from the last piece back.
    std::vector<Piece> kept;
    kept.reserve(pieces.size() + 16);
    std::vector<std::pair<size_t, size_t>> range(pieces.size(), {0, 0});
    std::vector<Piece> work, next;
    for (size_t n = pieces.size(); n-- > 0;) {
        Piece& p = pieces[n];
        const Command& cmd = source.commands_[static_cast<size_t>(p.command)];
        const Texture* tex = cmd.texture ? cmd.texture : white;
        Box bound = screenBox;
        if (cmd.clip >= 0) bound = bound.Intersect(ToBox(source.clips_[static_cast<size_t>(cmd.clip)]));
        if (bound.empty()) continue;

        // Vertex colours and a box around the piece.
        const Vertex* tv[3] = {};
        int alphaMin = p.color.a, alphaMax = p.color.a;
        Box extent = p.box;
        float umin = std::min(p.ul, p.ur), umax = std::max(p.ul, p.ur);
        float vmin = std::min(p.vb, p.vt), vmax = std::max(p.vb, p.vt);
        if (!p.rect) {
            for (int k = 0; k < 3; ++k)
                tv[k] = &sv[static_cast<size_t>(si[static_cast<size_t>(p.first + k)])];
            alphaMin = 255, alphaMax = 0;
            extent = {1e30f, 1e30f, -1e30f, -1e30f};
            umin = vmin = 1e30f, umax = vmax = -1e30f;
            for (const Vertex* q : tv) {
                alphaMin = std::min<int>(alphaMin, q->color.a),
                alphaMax = std::max<int>(alphaMax, q->color.a);
                extent.x0 = std::min(extent.x0, q->position.x),
                extent.x1 = std::max(extent.x1, q->position.x);
                extent.y0 = std::min(extent.y0, q->position.y),
                extent.y1 = std::max(extent.y1, q->position.y);
                umin = std::min(umin, q->uv.x), umax = std::max(umax, q->uv.x);
                vmin = std::min(vmin, q->uv.y), vmax = std::max(vmax, q->uv.y);
            }
        }
        // Blended or added, nothing transparent changes a pixel.
        if (p.blend != BlendMode::Opaque && (alphaMax == 0 || tex->transparent())) continue;
        if (!extent.Overlaps(bound)) continue; // off screen or clipped away

        if (!p.rect) p.box = extent; // triangles keep their box for the batching below
        // What later opaque draws cover.
        work.assign(1, p);
        bool hidden = false;
        for (const Box& o : occluders) {
            if (!extent.Overlaps(o)) continue;
            if (!p.rect) {
                if (o.Contains(tv[0]->position) && o.Contains(tv[1]->position) &&
                    o.Contains(tv[2]->position)) {
                    hidden = true;
                    break;
                }
                continue;
            }
            next.clear();
            for (const Piece& f : work) {
                if (f.box.Inside(o)) continue;
                if (p.cuttable && work.size() + next.size() < kMaxFragments)
                    Subtract(f, o, next);
                else
                    next.push_back(f);
            }
            work.swap(next);
            if (work.empty()) {
                hidden = true;
                break;
            }
        }
        if (hidden) continue;

        // Which of it is opaque: all of it, an inner part, or none.
        const bool solidColour = alphaMin == 255 && p.blend == BlendMode::Blend;
        bool allOpaque = p.blend == BlendMode::Opaque;
        Box core;
        if (!allOpaque && solidColour && !tex->image().empty()) {
            const Texels r = TexelsOf(*tex, umin, umax, vmin, vmax, p.rect && p.exact);
            allOpaque = tex->RegionOpaque(r.x0, r.y0, r.x1, r.y1);
            if (!allOpaque && p.rect && p.exact && p.box.area() >= kMinOpaqueArea) {
                const Texels c = OpaqueCore(*tex, r);
                // Texel columns and rows back to pixels, a texel inside the core's edge.
                const float x0 = p.box.x0 - static_cast<float>(r.x0),
                            y1 = p.box.y1 + static_cast<float>(r.y0);
                core = {x0 + static_cast<float>(c.x0 + 1), y1 - static_cast<float>(c.y1 - 1),
                        x0 + static_cast<float>(c.x1 - 1), y1 - static_cast<float>(c.y0 + 1)};
                if (core.area() < kMinOpaqueArea) core = {};
            }
        }
        const size_t from = kept.size();
        if (allOpaque) {
            for (Piece& f : work) {
                f.blend = BlendMode::Opaque;
                kept.push_back(f);
            }
            if (p.rect) core = p.box;
        } else if (!core.empty()) {
            for (const Piece& f : work) {
                // A small middle, or a small part of one (the rest covered by later draws), stays
                // blended, the same pixels: on its own it would cost a draw call for a few pixels,
                // blended it joins the picture's run.
                const Box in = f.box.Intersect(core);
                if (in.area() < kMinSplitArea) {
                    kept.push_back(f);
                    continue;
                }
                Piece o = Fragment(f, in);
                o.blend = BlendMode::Opaque;
                kept.push_back(o);
                Subtract(f, in, kept);
            }
        } else {
            kept.insert(kept.end(), work.begin(), work.end());
        }
        range[n] = {from, kept.size()};
        if (!core.empty()) {
            const Box o = InnerPixels(core.Intersect(bound));
            if (o.area() >= kMinOpaqueArea) occluders.push_back(o);
        }
    }

    // The kept pieces into runs of one texture, clip and blend. A piece joins
    // an earlier run of its kind when nothing drawn since overlaps it (moving
    // it before those draws changes no pixel); the search looks back a few
    // runs only.
    constexpr int kLookBack = 12;
    struct Run {
        const Texture* texture;
        int clip;
        BlendMode blend;
        Box bounds;
        int head = -1, tail = -1;
    };
    std::vector<Run> runs;
    std::vector<const Piece*> order;
    std::vector<int> link;
    for (size_t n = 0; n < pieces.size(); ++n) {
        for (size_t k = range[n].first; k < range[n].second; ++k) {
            const Piece& f = kept[k];
            const Command& cmd = source.commands_[static_cast<size_t>(f.command)];
            const Texture* tex = cmd.texture ? cmd.texture : white;
            int into = -1;
            for (int r = static_cast<int>(runs.size()) - 1, seen = 0; r >= 0 && seen < kLookBack;
                 --r, ++seen) {
                const Run& run = runs[static_cast<size_t>(r)];
                if (run.texture == tex && run.clip == cmd.clip && run.blend == f.blend) {
                    into = r;
                    break;
                }
                const Box& o = run.bounds; // touching counts: a pixel centre on the common edge
                if (o.x0 <= f.box.x1 && f.box.x0 <= o.x1 && o.y0 <= f.box.y1 && f.box.y0 <= o.y1) break;
            }
            if (into < 0) {
                runs.push_back({tex, cmd.clip, f.blend, f.box});
                into = static_cast<int>(runs.size()) - 1;
            }
            Run& run = runs[static_cast<size_t>(into)];
            run.bounds = {std::min(run.bounds.x0, f.box.x0), std::min(run.bounds.y0, f.box.y0),
                          std::max(run.bounds.x1, f.box.x1), std::max(run.bounds.y1, f.box.y1)};
            const int id = static_cast<int>(order.size());
            order.push_back(&f);
            link.push_back(-1);
            if (run.tail >= 0)
                link[static_cast<size_t>(run.tail)] = id;
            else
                run.head = id;
            run.tail = id;
        }
    }

    // Untouched pieces reuse the source's geometry; fragments get their own corners.
    indices_.reserve(si.size());
    for (const Run& run : runs) {
        for (int id = run.head; id >= 0; id = link[static_cast<size_t>(id)]) {
            const Piece& f = *order[static_cast<size_t>(id)];
            if (!f.cut) {
                const int count = f.rect ? 6 : 3;
                indices_.insert(indices_.end(), si.begin() + f.first, si.begin() + f.first + count);
                Append(run.texture, run.clip, run.blend, count);
                continue;
            }
            const int base = static_cast<int>(vertices_.size());
            const Box& b = f.box;
            vertices_.push_back({{b.x0, b.y0}, f.color, {f.ul, f.vb}});
            vertices_.push_back({{b.x1, b.y0}, f.color, {f.ur, f.vb}});
            vertices_.push_back({{b.x1, b.y1}, f.color, {f.ur, f.vt}});
            vertices_.push_back({{b.x0, b.y1}, f.color, {f.ul, f.vt}});
            const int q[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            indices_.insert(indices_.end(), q, q + 6);
            Append(run.texture, run.clip, run.blend, 6);
        }
    }
}

} // namespace engine
