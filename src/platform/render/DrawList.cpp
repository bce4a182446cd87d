/*
 * Collects 2D shapes as vertices, triangle indices and commands, where a command is a run of
 * consecutive indices sharing one texture, clip and blend mode. The Add functions write their
 * geometry first and then call Extend, which lengthens the last command or opens a new one, so
 * drawing order is the order of the calls. Commands name their clip by index into a list that
 * keeps growing until Clear. The Assign functions rebuild this list from another one, putting
 * pictures in place of some of its commands, and FindBakeable picks commands that suit this.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/DrawPieces.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128.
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
    // Rectangles that don't meet give a size of 0, not a negative one: spans 0–10 and 20–30 give
    // x0 = 20, x1 = 10 and a width of 0.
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
    // A nested clip is cut to the one around it, so it can narrow the visible area but not widen
    // it.
    if (!clipStack_.empty()) r = clips_[static_cast<size_t>(clipStack_.back())].Intersect(r);
    r.width = std::max(0, r.width);
    r.height = std::max(0, r.height);
    // Popping leaves this entry in place, because commands already recorded still refer to it by
    // index.
    clips_.push_back(r);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// Call this after the indices are in the buffer: Append counts back from the end to find where the
// run starts. A null texture becomes the white one, so untextured shapes can share a command.
void DrawList::Extend(const Texture* texture, int indexCount, BlendMode blend) {
    Append(texture ? texture : Texture::White().get(), currentClip(), blend, indexCount);
}

// Makes room for a shape and hands out pointers to fill in. They point into the vectors, so they
// last only until something else is added. The indices written must include the returned base, as
// they count from the start of the whole list.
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

// Corners run bottom-left, bottom-right, top-right, top-left. The bottom pair takes v1 because v
// runs downwards while y runs upwards. The two triangles share the diagonal from c[0] to c[2].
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
        // The pivot is in the same coordinates as the rectangle, not relative to it, and positive
        // angles turn counterclockwise with y up: around (0, 0), a quarter turn takes (1, 0) to
        // (0, 1).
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
    // Borders wider than the rectangle shrink in proportion so that they meet without crossing: 30
    // and 10 in a width of 20 get k = 0.5 and become 15 and 5.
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
    // Borders are in texels here and ignore borderScale, which changes their drawn size but not
    // the part of the texture they show. A left border of 8 on a texture 64 wide moves u by 0.125.
    const float us[4] = {uv.u0, uv.u0 + b.left / tw, uv.u1 - b.right / tw, uv.u1};
    const float vs[4] = {uv.v1, uv.v1 - b.bottom / th, uv.v0 + b.top / th, uv.v0};

    // The 4 × 4 grid of vertices is shared by nine cells of 6 indices each, 54 in all, or 48
    // without the centre. The loops below must write exactly this many.
    auto [vtx, idx, base] = Reserve(texture, 16, fillCenter ? 54 : 48);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            vtx[row * 4 + col] = {{xs[col], ys[row]}, color, {us[col], vs[row]}};
    int n = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const int a = base + row * 4 + col;
            // With rows of four vertices, a + 1 is the corner to the right, a + 4 the one above
            // and a + 5 the one diagonally across.
            const int q[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int k = 0; k < 6; ++k)
                idx[n++] = q[k];
        }
    }
}

void DrawList::AddRadialFill(const Texture* texture, const Rect& d, const UvRect& uv, float amount,
                             RadialOrigin origin, bool clockwise, Color32 color) {
    // The negated test turns away NaN as well as zero and negative amounts.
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
    // Angles grow counterclockwise with y up, so clockwise walks them backwards.
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2 * kPi;

    auto edgePoint = [&](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        // The nearer of the two sides is the one the ray leaves through. With half sizes 50 and 20
        // at 45°, tx is about 70.7 and ty about 28.3, so the point lies (20, 20) from the centre.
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
        // fmod keeps the sign of its first argument, so a negative offset needs a full turn added.
        // On a square, clockwise from the top, the top-right corner is at π/4 and the top-left
        // one, at −π/4, becomes 7π/4.
        if (off < 0) off += 2 * kPi;
        offsets[i] = off;
    }
    int order[4] = {0, 1, 2, 3};
    std::sort(order, order + 4, [&](int a, int b) { return offsets[a] < offsets[b]; });
    for (int k = 0; k < 4; ++k) {
        const float off = offsets[order[k]];
        // Corners at the very start or end of the sweep are left out, as the end points already
        // stand there. A quarter of a square, clockwise from the top, passes one corner and gives
        // three points: top middle, top-right corner, right middle.
        if (off > 0 && off < sweep) pts[n++] = edgePoint(start + dir * off);
    }
    pts[n++] = edgePoint(start + dir * sweep);

    // A fan around the centre: n edge points need n + 1 vertices and make n − 1 triangles. Keeping
    // the corners as points is what makes the fan follow the rectangle's outline.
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

// Sums the areas of the command's triangles after cutting them to the screen and the command's
// clip. Triangles that overlap are each counted, so the result can exceed the visible area.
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
                // A triangle with an index out of range counts as empty, and the loop goes on to
                // the next one.
                n = 0;
                break;
            }
            a[k] = v[static_cast<size_t>(i)].position;
        }
        // Each pass keeps the part of the polygon on the inner side of one edge. A convex shape
        // gains at most one corner per cut, so a triangle ends with at most 7, which the arrays
        // hold.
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
                // The divisor can't be zero, since this is called only for points on opposite
                // sides of the line. From x = 4 to x = 14 with the line at 10, s is 0.6.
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
            // The shoelace sum gives twice the signed area: (0, 0), (10, 0), (0, 10) add up to
            // 100, an area of 50. The sign depends on the winding, hence the absolute value below.
            twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        }
        area += std::abs(twice) * 0.5;
    }
    return area;
}

using draw_pieces::Box;
using draw_pieces::Piece;
using draw_pieces::ReadRect;
using draw_pieces::TexelForTexel;
using draw_pieces::ToBox;

void DrawList::Append(const Texture* texture, int clip, BlendMode blend, int indexCount) {
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // Compares with the last command alone: joining an earlier one would move this shape
        // beneath whatever was drawn in between.
        if (last.texture == texture && last.clip == clip && last.blend == blend) {
            last.indexCount += indexCount;
            return;
        }
    }
    // The indices are already in place, so the run starts that many before the end: 300 indices
    // with 6 new ones start at 294.
    commands_.push_back({texture, static_cast<int>(indices_.size()) - indexCount, indexCount, clip, blend});
}

// Makes this list the first part of another, up to a number of indices. The source must be a
// different list, as this one is cleared first.
void DrawList::AssignPrefix(const DrawList& source, int indexCount) {
    Clear();
    // Rounds down to whole triangles, so 20 becomes 18, and then keeps within the source's size.
    indexCount = std::clamp(indexCount - indexCount % 3, 0, static_cast<int>(source.indices_.size()));
    // All the vertices are copied, even those the prefix doesn't use, so that the indices stay
    // valid unchanged.
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    indices_.assign(source.indices_.begin(), source.indices_.begin() + indexCount);
    for (const Command& c : source.commands_) {
        // Commands lie in index order, so the first one past the cut ends the walk; one that
        // straddles it is shortened below.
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
    // Pushed directly and not through Append, so the picture always gets a command of its own. The
    // start is read before the indices go in.
    commands_.push_back({picture, static_cast<int>(indices_.size()), 6, clip, blend});
    indices_.insert(indices_.end(), quad, quad + 6);
}

// Replaces the first indexCount indices of the source with one opaque picture over the screen and
// keeps the rest on top. The picture's vertices go after the copied ones, so the source's indices
// still hold.
void DrawList::AssignOver(const Texture* picture, const IntRect& screen, const DrawList& source,
                          int indexCount) {
    Clear();
    indexCount = std::clamp(indexCount - indexCount % 3, 0, static_cast<int>(source.indices_.size()));
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    AddPictureOver(picture, screen, -1, BlendMode::Opaque);
    indices_.insert(indices_.end(), source.indices_.begin() + indexCount, source.indices_.end());
    // The picture's 6 indices stand where indexCount used to be. With a cut at 300 the shift is
    // −294, and a command covering 291 to 321 becomes one of 21 indices starting at 6.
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

// Decides whether a command is worth drawing once into a picture, and gives the whole-pixel area
// that picture must cover. The cheap tests come first; area is written only when the answer is
// true.
bool DrawList::FindBakeable(int command, const IntRect& screen, float minArea, IntRect& area) const {
    if (command < 0 || static_cast<size_t>(command) >= commands_.size()) return false;
    const Command& c = commands_[static_cast<size_t>(command)];
    const Texture* tex = c.texture;
    if (!tex || tex == Texture::White().get() || tex->deviceHeld() || c.blend == BlendMode::Opaque ||
        c.indexCount < 6 || c.indexCount % 6 != 0 || c.firstIndex < 0 ||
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
    // Kept between calls on a thread to reuse its memory, so it must be emptied each time.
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
        // Adding up the pieces gives the true coverage because overlapping ones were refused
        // above.
        covered += p.box.Intersect(bound).area();
        rects.push_back(p);
    }
    // Texel for texel already, small, or spread thin over a large picture: nothing to gain.
    const Box on{std::floor(std::max(all.x0, bound.x0)), std::floor(std::max(all.y0, bound.y0)),
                 std::ceil(std::min(all.x1, bound.x1)), std::ceil(std::min(all.y1, bound.y1))};
    // The pieces must fill at least 70% of the area: for 100 × 100 pixels that is 7000. A single
    // stretched piece is enough to qualify.
    if (!stretched || on.empty() || covered < minArea || covered < 0.7f * on.area()) return false;
    area = {static_cast<int>(on.x0), static_cast<int>(on.y0), static_cast<int>(on.x1 - on.x0),
            static_cast<int>(on.y1 - on.y0)};
    return true;
}

// Copies one command into a list of its own, moved so that origin becomes (0, 0), with the blend
// mode the caller asks for. The command index must be valid, as it isn't checked.
void DrawList::AssignBake(const DrawList& source, int command, glm::vec2 origin, BlendMode blend) {
    Clear();
    const Command& c = source.commands_[static_cast<size_t>(command)];
    int clip = -1;
    if (c.clip >= 0) {
        IntRect r = source.clips_[static_cast<size_t>(c.clip)];
        // The clip has to move with the vertices. Its corner is in whole pixels, so a fraction in
        // origin would be dropped here but not from the positions.
        r.x -= static_cast<int>(origin.x), r.y -= static_cast<int>(origin.y);
        clips_.push_back(r);
        clip = 0;
    }
    for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        Vertex v = source.vertices_[static_cast<size_t>(source.indices_[static_cast<size_t>(i)])];
        v.position -= origin;
        // Each index gets its own copy of its vertex, so the new indices simply run 0, 1, 2 and so
        // on, and shared corners are repeated.
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(v);
    }
    commands_.push_back({c.texture, 0, c.indexCount, clip, blend});
}

// Copies the source with each listed command replaced by its picture. The entries must be in
// ascending order of command without repeats: the walk waits for the next entry to match, so one
// out of place would block all those after it.
void DrawList::AssignBaked(const DrawList& source, std::span<const Baked> baked) {
    Clear();
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    size_t next = 0;
    for (size_t k = 0; k < source.commands_.size(); ++k) {
        const Command& c = source.commands_[k];
        if (next < baked.size() && baked[next].command == static_cast<int>(k)) {
            // The picture keeps the replaced command's clip, blend mode and place in the drawing
            // order.
            AddPictureOver(baked[next].picture, baked[next].area, c.clip, c.blend);
            ++next;
            continue;
        }
        Command copy = c;
        // A picture takes 6 indices where the command may have had more, so later runs start at
        // new places and are measured from the current end.
        copy.firstIndex = static_cast<int>(indices_.size());
        indices_.insert(indices_.end(), source.indices_.begin() + c.firstIndex,
                        source.indices_.begin() + c.firstIndex + c.indexCount);
        commands_.push_back(copy);
    }
}

// Compares what two commands would draw, not how they are stored: vertices are looked up through
// each list's own indices, so equal shapes match even at different offsets.
bool DrawList::SameCommand(int a, const DrawList& other, int b) const {
    const Command& x = commands_[static_cast<size_t>(a)];
    const Command& y = other.commands_[static_cast<size_t>(b)];
    if (x.texture != y.texture || x.blend != y.blend || x.indexCount != y.indexCount) return false;
    // Stands for no clip. PushClip never stores a negative size, so this can't be mistaken for a
    // clip made there, even an empty one.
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

} // namespace engine
