#pragma once
// The pieces the draw list's optimisers read a list as: upright rectangles of
// one colour and triangles, in screen pixels. Shared by the fill reduction and
// the search for pictures worth baking.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"

namespace engine::draw_pieces {

inline bool Whole(float v) {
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

inline Box ToBox(const IntRect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.x + r.width),
            static_cast<float>(r.y + r.height)};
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

// Reads six indices as an upright rectangle: two triangles sharing a diagonal
// of its four corners, one colour, u following x and v following y.
inline bool ReadRect(const std::vector<Vertex>& v, const int* k, Piece& p) {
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
inline bool TexelForTexel(const Piece& p, float tw, float th) {
    const Box& b = p.box;
    return p.ul < p.ur && p.vt < p.vb && Whole(b.x0) && Whole(b.y0) && Whole(p.ul * tw) && Whole(p.vt * th) &&
           std::abs((p.ur - p.ul) * tw - (b.x1 - b.x0)) < 1e-3f &&
           std::abs((p.vb - p.vt) * th - (b.y1 - b.y0)) < 1e-3f;
}

} // namespace engine::draw_pieces
