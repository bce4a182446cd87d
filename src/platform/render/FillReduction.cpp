#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/DrawPieces.h"
#include "platform/render/Texture.h"

// Fill reduction: a copy of a draw list that draws the same pixels with less
// fill and fewer blended pixels (see DrawList::ReduceFill).

namespace engine {

using draw_pieces::Box;
using draw_pieces::Piece;
using draw_pieces::ReadRect;
using draw_pieces::TexelForTexel;
using draw_pieces::ToBox;
using draw_pieces::Whole;

namespace {

// Smallest opaque area worth an occluder or a split of its own: below it the
// extra geometry costs more than the pixels it saves.
constexpr float kMinOpaqueArea = 4096.0f;
// Smallest opaque middle drawn unblended on its own: below it the draw call of
// its own costs more than blending those pixels with the rest of the picture.
constexpr float kMinSplitArea = 16384.0f;
// A rectangle cut into more pieces than this is drawn as it is.
constexpr size_t kMaxFragments = 64;

// The whole pixels a draw of `b` is sure to cover. Every renderer covers the
// pixels whose centres lie inside; one that truncates fractional rectangles
// (SDL's software copies) may cover one fewer at a fractional edge.
Box InnerPixels(const Box& b) {
    if (Whole(b.x0) && Whole(b.y0) && Whole(b.x1) && Whole(b.y1))
        return {std::round(b.x0), std::round(b.y0), std::round(b.x1), std::round(b.y1)};
    return {std::ceil(b.x0) + 1, std::ceil(b.y0) + 1, std::floor(b.x1) - 1, std::floor(b.y1) - 1};
}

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

namespace {

const Texture* TextureOf(const DrawList::Command& cmd) {
    return cmd.texture ? cmd.texture : Texture::White().get();
}

// The source in drawing order, one piece per rectangle or triangle. A command
// that would read past the indices or the vertices is left out: the device
// would draw nothing sound of it.
std::vector<Piece> ReadPieces(const DrawList& source, bool cutPictures) {
    const std::vector<Vertex>& sv = source.vertices();
    const std::vector<int>& si = source.indices();
    const Texture* white = Texture::White().get();
    std::vector<Piece> pieces;
    pieces.reserve(si.size() / 6 + 8);
    for (size_t c = 0; c < source.commands().size(); ++c) {
        const DrawList::Command& cmd = source.commands()[c];
        if (cmd.indexCount <= 0 || cmd.firstIndex < 0 ||
            cmd.firstIndex + cmd.indexCount > static_cast<int>(si.size()))
            continue;
        bool valid = true;
        for (int i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && valid; ++i)
            valid = si[static_cast<size_t>(i)] >= 0 &&
                    static_cast<size_t>(si[static_cast<size_t>(i)]) < sv.size();
        if (!valid) continue;
        const Texture* tex = TextureOf(cmd);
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
                    !b.Inside(ToBox(source.clips()[static_cast<size_t>(cmd.clip)])))
                    p.cuttable = p.exact = false;
                if (p.exact && tex != white) p.tw = tw, p.th = th;
                i += 6;
            } else {
                i += 3;
            }
            pieces.push_back(p);
        }
    }
    return pieces;
}

// A piece's vertex alphas, a box around it and the texture coordinates it spans.
struct Span {
    const Vertex* corners[3] = {}; // a triangle's vertices
    int alphaMin = 0, alphaMax = 0;
    Box extent;
    float umin = 0, umax = 0, vmin = 0, vmax = 0;
};

Span SpanOf(const Piece& p, const std::vector<Vertex>& sv, const std::vector<int>& si) {
    Span s;
    s.alphaMin = p.color.a, s.alphaMax = p.color.a;
    s.extent = p.box;
    s.umin = std::min(p.ul, p.ur), s.umax = std::max(p.ul, p.ur);
    s.vmin = std::min(p.vb, p.vt), s.vmax = std::max(p.vb, p.vt);
    if (p.rect) return s;
    for (int k = 0; k < 3; ++k)
        s.corners[k] = &sv[static_cast<size_t>(si[static_cast<size_t>(p.first + k)])];
    s.alphaMin = 255, s.alphaMax = 0;
    s.extent = {1e30f, 1e30f, -1e30f, -1e30f};
    s.umin = s.vmin = 1e30f, s.umax = s.vmax = -1e30f;
    for (const Vertex* q : s.corners) {
        s.alphaMin = std::min<int>(s.alphaMin, q->color.a),
        s.alphaMax = std::max<int>(s.alphaMax, q->color.a);
        s.extent.x0 = std::min(s.extent.x0, q->position.x),
        s.extent.x1 = std::max(s.extent.x1, q->position.x);
        s.extent.y0 = std::min(s.extent.y0, q->position.y),
        s.extent.y1 = std::max(s.extent.y1, q->position.y);
        s.umin = std::min(s.umin, q->uv.x), s.umax = std::max(s.umax, q->uv.x);
        s.vmin = std::min(s.vmin, q->uv.y), s.vmax = std::max(s.vmax, q->uv.y);
    }
    return s;
}

// What of `p` the later opaque boxes leave showing, into `work` (`next` is
// scratch); false when they hide all of it. A triangle is hidden only whole,
// a rectangle is cut where it may be.
bool LeftShowing(const Piece& p, const Span& s, const std::vector<Box>& occluders, std::vector<Piece>& work,
                 std::vector<Piece>& next) {
    work.assign(1, p);
    for (const Box& o : occluders) {
        if (!s.extent.Overlaps(o)) continue;
        if (!p.rect) {
            if (o.Contains(s.corners[0]->position) && o.Contains(s.corners[1]->position) &&
                o.Contains(s.corners[2]->position))
                return false;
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
        if (work.empty()) return false;
    }
    return true;
}

// The showing parts of `p` into `kept`, split by which of it is opaque: all
// of it (drawn unblended), a large enough middle (cut out and drawn
// unblended, the rim blended) or none. Returns the opaque box, empty for none.
Box KeepSplitByOpacity(const Piece& p, const Span& s, const Texture& tex, std::vector<Piece>& work,
                       std::vector<Piece>& kept) {
    const bool solidColour = s.alphaMin == 255 && p.blend == BlendMode::Blend;
    bool allOpaque = p.blend == BlendMode::Opaque;
    Box core;
    if (!allOpaque && solidColour && tex.analysable()) {
        const Texels r = TexelsOf(tex, s.umin, s.umax, s.vmin, s.vmax, p.rect && p.exact);
        allOpaque = tex.RegionOpaque(r.x0, r.y0, r.x1, r.y1);
        if (!allOpaque && p.rect && p.exact && p.box.area() >= kMinOpaqueArea) {
            const Texels c = OpaqueCore(tex, r);
            // Texel columns and rows back to pixels, a texel inside the core's edge.
            const float x0 = p.box.x0 - static_cast<float>(r.x0), y1 = p.box.y1 + static_cast<float>(r.y0);
            core = {x0 + static_cast<float>(c.x0 + 1), y1 - static_cast<float>(c.y1 - 1),
                    x0 + static_cast<float>(c.x1 - 1), y1 - static_cast<float>(c.y0 + 1)};
            if (core.area() < kMinOpaqueArea) core = {};
        }
    }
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
    return core;
}

// What is kept of each source piece n: pieces[range[n].first, range[n].second).
struct Kept {
    std::vector<Piece> pieces;
    std::vector<std::pair<size_t, size_t>> range;
};

// From the last piece back: what changes no pixel (transparent, off screen,
// clipped away, hidden by later opaque draws) goes, and the rest is kept
// split by opacity, its opaque part hiding what comes before it. A triangle's
// piece takes its extent as its box, for the batching.
Kept CutHidden(const DrawList& source, const IntRect& screen, std::vector<Piece>& pieces) {
    const std::vector<Vertex>& sv = source.vertices();
    const std::vector<int>& si = source.indices();
    const Box screenBox = ToBox(screen);
    std::vector<Box> occluders; // opaque boxes drawn later than the piece at hand
    Kept kept;
    kept.pieces.reserve(pieces.size() + 16);
    kept.range.assign(pieces.size(), {0, 0});
    std::vector<Piece> work, next;
    for (size_t n = pieces.size(); n-- > 0;) {
        Piece& p = pieces[n];
        const DrawList::Command& cmd = source.commands()[static_cast<size_t>(p.command)];
        const Texture* tex = TextureOf(cmd);
        Box bound = screenBox;
        if (cmd.clip >= 0) bound = bound.Intersect(ToBox(source.clips()[static_cast<size_t>(cmd.clip)]));
        if (bound.empty()) continue;
        const Span s = SpanOf(p, sv, si);
        // Blended or added, nothing transparent changes a pixel.
        if (p.blend != BlendMode::Opaque && (s.alphaMax == 0 || tex->transparent())) continue;
        if (!s.extent.Overlaps(bound)) continue;

        if (!p.rect) p.box = s.extent;
        if (!LeftShowing(p, s, occluders, work, next)) continue;
        const size_t from = kept.pieces.size();
        const Box core = KeepSplitByOpacity(p, s, *tex, work, kept.pieces);
        kept.range[n] = {from, kept.pieces.size()};
        if (!core.empty()) {
            const Box o = InnerPixels(core.Intersect(bound));
            if (o.area() >= kMinOpaqueArea) occluders.push_back(o);
        }
    }
    return kept;
}

// A run of kept pieces drawn as one command: a list threaded through `link`
// from `head` in the order they are drawn.
struct Run {
    const Texture* texture;
    int clip;
    BlendMode blend;
    Box bounds;
    int head = -1, tail = -1;
};
struct Runs {
    std::vector<Run> runs;
    std::vector<const Piece*> order;
    std::vector<int> link;
};

// The kept pieces into runs of one texture, clip and blend. A piece joins an
// earlier run of its kind when nothing drawn since overlaps it (moving it
// before those draws changes no pixel); the search looks back a few runs only.
Runs BatchRuns(const DrawList& source, const Kept& kept) {
    constexpr int kLookBack = 12;
    Runs out;
    for (const auto& [first, last] : kept.range) {
        for (size_t k = first; k < last; ++k) {
            const Piece& f = kept.pieces[k];
            const DrawList::Command& cmd = source.commands()[static_cast<size_t>(f.command)];
            const Texture* tex = TextureOf(cmd);
            int into = -1;
            for (int r = static_cast<int>(out.runs.size()) - 1, seen = 0; r >= 0 && seen < kLookBack;
                 --r, ++seen) {
                const Run& run = out.runs[static_cast<size_t>(r)];
                if (run.texture == tex && run.clip == cmd.clip && run.blend == f.blend) {
                    into = r;
                    break;
                }
                const Box& o = run.bounds; // touching counts: a pixel centre on the common edge
                if (o.x0 <= f.box.x1 && f.box.x0 <= o.x1 && o.y0 <= f.box.y1 && f.box.y0 <= o.y1) break;
            }
            if (into < 0) {
                out.runs.push_back({tex, cmd.clip, f.blend, f.box});
                into = static_cast<int>(out.runs.size()) - 1;
            }
            Run& run = out.runs[static_cast<size_t>(into)];
            run.bounds = {std::min(run.bounds.x0, f.box.x0), std::min(run.bounds.y0, f.box.y0),
                          std::max(run.bounds.x1, f.box.x1), std::max(run.bounds.y1, f.box.y1)};
            const int id = static_cast<int>(out.order.size());
            out.order.push_back(&f);
            out.link.push_back(-1);
            if (run.tail >= 0)
                out.link[static_cast<size_t>(run.tail)] = id;
            else
                run.head = id;
            run.tail = id;
        }
    }
    return out;
}

} // namespace

// In passes: read the source into pieces, cut what is hidden (back to front),
// batch what is kept into runs, and write the runs.
void DrawList::ReduceFillOf(const DrawList& source, const IntRect& screen, bool cutPictures) {
    Clear();
    vertices_ = source.vertices_;
    clips_ = source.clips_;
    std::vector<Piece> pieces = ReadPieces(source, cutPictures);
    const Kept kept = CutHidden(source, screen, pieces);
    const Runs runs = BatchRuns(source, kept);

    // Untouched pieces reuse the source's geometry; fragments get their own corners.
    const std::vector<int>& si = source.indices_;
    indices_.reserve(si.size());
    for (const Run& run : runs.runs) {
        for (int id = run.head; id >= 0; id = runs.link[static_cast<size_t>(id)]) {
            const Piece& f = *runs.order[static_cast<size_t>(id)];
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
