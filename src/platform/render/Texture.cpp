#include "platform/render/Texture.h"

#include <SDL2/SDL_render.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
// Versions are unique over all textures, so that a picture made where a
// destroyed one lived never passes for it.
std::atomic<uint64_t> g_versions{1};
// The opacity table's least block for a picture whose pixels are let go.
constexpr int kLetGoBlock = 8;
} // namespace

std::shared_ptr<Texture> Texture::Create(Image image) {
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::Create(Image image, Options options) {
    return std::make_shared<Texture>(std::move(image), options);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        Image img(1, 1);
        img.rgba = {255, 255, 255, 255};
        return Create(std::move(img), Options{FilterMode::Point, false});
    }();
    return white;
}

Texture::Texture(Image image, Options options)
    : image_(std::move(image)), options_(options), version_(g_versions++) {
    Analyse();
}

Texture::Texture(int width, int height, bool opaque, std::function<Image()> read)
    : read_(std::move(read)), width_(width), height_(height), options_{FilterMode::Point, false},
      version_(g_versions++), opaque_(opaque) {}

const Image& Texture::image() const {
    if (pixelsLetGo_ && image_.empty() && source_) {
        Image img = source_();
        if (img.width == width_ && img.height == height_ &&
            img.rgba.size() == static_cast<size_t>(width_) * height_ * 4) {
            image_ = std::move(img);
            pixelsLetGo_ = false;
        }
    }
    if (read_ && image_.empty()) {
        Image img = read_();
        if (img.width == width_ && img.height == height_ &&
            img.rgba.size() == static_cast<size_t>(width_) * height_ * 4)
            image_ = std::move(img);
    }
    return image_;
}

void Texture::Analyse() {
    width_ = image_.width;
    height_ = image_.height;
    if (options_.bleedEdges) BleedTransparentEdges(image_);
    opaque_ = !image_.empty();
    transparent_ = !image_.empty();
    for (size_t i = 3; i < image_.rgba.size() && (opaque_ || transparent_); i += 4) {
        opaque_ = opaque_ && image_.rgba[i] == 255;
        transparent_ = transparent_ && image_.rgba[i] == 0;
    }
    clearSums_.clear();
    block_ = 0;
    silhouette_.reset();
    silhouetteDone_ = false;
}

bool Texture::RegionOpaque(int x0, int y0, int x1, int y1) const {
    const int w = width_, h = height_;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
    if (x0 >= x1 || y0 >= y1) return false;
    if (opaque_) return true;
    if (transparent_) return false;
    if (block_ == 0) {
        if (image_.rgba.size() < static_cast<size_t>(w) * h * 4) return false;
        BuildOpaqueTable(1);
    }
    const size_t stride = static_cast<size_t>(blocksX_) + 1;
    const int bx0 = x0 / block_, by0 = y0 / block_;
    const int bx1 = (x1 + block_ - 1) / block_, by1 = (y1 + block_ - 1) / block_;
    auto at = [&](int bx, int by) { return clearSums_[static_cast<size_t>(by) * stride + bx]; };
    return at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) == 0;
}

void Texture::BuildOpaqueTable(int minBlock) const {
    const int w = width_, h = height_;
    // Blocks keep the table near 64K entries whatever the picture's size.
    block_ = minBlock;
    while ((w / block_) * (h / block_) > 65536)
        block_ *= 2;
    blocksX_ = (w + block_ - 1) / block_;
    blocksY_ = (h + block_ - 1) / block_;
    const size_t stride = static_cast<size_t>(blocksX_) + 1;
    // A fresh vector: a coarser table must not keep the finer one's capacity.
    clearSums_ = std::vector<uint32_t>(stride * (static_cast<size_t>(blocksY_) + 1), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image_.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] != 255)
                ++clearSums_[(static_cast<size_t>(y / block_) + 1) * stride + x / block_ + 1];
    for (int by = 1; by <= blocksY_; ++by)
        for (int bx = 1; bx <= blocksX_; ++bx) {
            const size_t i = static_cast<size_t>(by) * stride + bx;
            clearSums_[i] += clearSums_[i - 1] + clearSums_[i - stride] - clearSums_[i - stride - 1];
        }
}

namespace {

// Pictures below this many texels are drawn as they are: their empty corners
// cost less than the triangles that would leave them out.
constexpr int kMinSilhouetteTexels = 128 * 128;
// A silhouette covering more of its picture than this is not worth drawing.
constexpr double kMaxSilhouetteCoverage = 0.85;
// Spans of one band closer than this (in texels) are drawn as one.
constexpr int kSpanGap = 6;

struct Trapezoid {
    int band;
    float topLeft, topRight, bottomLeft, bottomRight;
};

} // namespace

const Texture::Silhouette* Texture::silhouette() const {
    if (silhouetteDone_) return silhouette_.get();
    silhouetteDone_ = true;
    const int w = width_, h = height_;
    if (opaque_ || transparent_ || w * h < kMinSilhouetteTexels || read_ ||
        image_.rgba.size() < static_cast<size_t>(w) * h * 4)
        return nullptr;
    size_t empty = 0;
    for (size_t i = 3; i < image_.rgba.size(); i += 4)
        empty += image_.rgba[i] == 0;
    if (static_cast<double>(empty) < (1.0 - kMaxSilhouetteCoverage) * w * h) return nullptr;

    // Cells that a filtered draw can reach: every texel next to one that is
    // not fully transparent (a bilinear sample reaches half a texel out).
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0), cells(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image_.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < w) seen[static_cast<size_t>(y) * w + x + dx] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                if (y + dy >= 0 && y + dy < h && seen[static_cast<size_t>(y + dy) * w + x]) {
                    cells[static_cast<size_t>(y) * w + x] = 1;
                    break;
                }

    // Bands of rows; in each, the runs of reachable cells (close ones joined),
    // each drawn as a trapezoid whose sides lean with the shape's edges.
    const int bandRows = std::max(4, h / 16);
    const int bands = (h + bandRows - 1) / bandRows;
    std::vector<Trapezoid> traps;
    std::vector<uint8_t> any(static_cast<size_t>(w));
    for (int band = 0; band < bands; ++band) {
        const int y0 = band * bandRows, y1 = std::min(h, y0 + bandRows);
        std::fill(any.begin(), any.end(), 0);
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x)
                any[static_cast<size_t>(x)] |= cells[static_cast<size_t>(y) * w + x];
        for (int x = 0; x < w;) {
            if (!any[static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int end = x + 1; // the run [x, end), gaps under kSpanGap joined
            for (int k = end; k < w && k < end + kSpanGap; ++k)
                if (any[static_cast<size_t>(k)]) end = k + 1;
            while (end < w && any[static_cast<size_t>(end)]) {
                ++end;
                for (int k = end; k < w && k < end + kSpanGap; ++k)
                    if (any[static_cast<size_t>(k)]) end = k + 1;
            }
            // Each row's extent within the run.
            struct Row {
                int y;
                float l, r;
            };
            std::vector<Row> rows;
            for (int y = y0; y < y1; ++y) {
                int l = -1, r = -1;
                for (int k = x; k < end; ++k)
                    if (cells[static_cast<size_t>(y) * w + k]) {
                        if (l < 0) l = k;
                        r = k + 1;
                    }
                if (l >= 0) rows.push_back({y, static_cast<float>(l), static_cast<float>(r)});
            }
            const float lo = static_cast<float>(x), hi = static_cast<float>(end);
            const float height = static_cast<float>(y1 - y0);
            // A side through the first and last rows' ends, moved out until
            // every row (top and bottom of its cells) lies within it; upright
            // if it would leave the run.
            auto side = [&](bool left, float& top, float& bottom) {
                const Row& a = rows.front();
                const Row& b = rows.back();
                const float ya = static_cast<float>(a.y - y0) + 0.5f,
                            yb = static_cast<float>(b.y - y0) + 0.5f;
                const float xa = left ? a.l : a.r, xb = left ? b.l : b.r;
                const float k = yb > ya ? (xb - xa) / (yb - ya) : 0.0f;
                float off = left ? 1e30f : -1e30f;
                for (const Row& r : rows) {
                    const float v = left ? r.l : r.r;
                    for (float yy : {static_cast<float>(r.y - y0), static_cast<float>(r.y - y0 + 1)}) {
                        const float o = v - k * yy;
                        off = left ? std::min(off, o) : std::max(off, o);
                    }
                }
                top = std::floor(off), bottom = std::floor(off + k * height);
                if (!left) top = std::ceil(off), bottom = std::ceil(off + k * height);
                if (top < lo || top > hi || bottom < lo || bottom > hi) top = bottom = left ? lo : hi;
            };
            Trapezoid t{band, 0, 0, 0, 0};
            side(true, t.topLeft, t.bottomLeft);
            side(false, t.topRight, t.bottomRight);
            if (t.topLeft >= t.topRight || t.bottomLeft >= t.bottomRight) t = {band, lo, hi, lo, hi};
            traps.push_back(t);
            x = end;
        }
    }

    // Each trapezoid's top and bottom edges carry the corners of the ones
    // above and below that fall inside them, so that neighbours share whole
    // edges; then a strip of triangles between the two edges.
    auto silhouette = std::make_unique<Silhouette>();
    double area = 0;
    std::vector<float> top, bottom;
    for (const Trapezoid& t : traps) {
        const float yt = static_cast<float>(t.band * bandRows);
        const float yb = static_cast<float>(std::min(h, (t.band + 1) * bandRows));
        top.assign({t.topLeft, t.topRight});
        bottom.assign({t.bottomLeft, t.bottomRight});
        for (const Trapezoid& o : traps) {
            if (o.band == t.band - 1)
                for (float v : {o.bottomLeft, o.bottomRight})
                    if (v > t.topLeft && v < t.topRight) top.push_back(v);
            if (o.band == t.band + 1)
                for (float v : {o.topLeft, o.topRight})
                    if (v > t.bottomLeft && v < t.bottomRight) bottom.push_back(v);
        }
        std::sort(top.begin(), top.end());
        top.erase(std::unique(top.begin(), top.end()), top.end());
        std::sort(bottom.begin(), bottom.end());
        bottom.erase(std::unique(bottom.begin(), bottom.end()), bottom.end());
        const int base = static_cast<int>(silhouette->points.size());
        for (float v : top)
            silhouette->points.push_back({v, yt});
        for (float v : bottom)
            silhouette->points.push_back({v, yb});
        const int nt = static_cast<int>(top.size()), nb = static_cast<int>(bottom.size());
        // Walk both edges left to right by their share of the edge's length.
        auto along = [](const std::vector<float>& e, int i) {
            return (e[i] - e.front()) / (e.back() - e.front());
        };
        int i = 0, j = 0;
        while (i + 1 < nt || j + 1 < nb) {
            const bool stepTop = j + 1 >= nb || (i + 1 < nt && along(top, i + 1) <= along(bottom, j + 1));
            if (stepTop) {
                silhouette->indices.insert(silhouette->indices.end(),
                                           {base + i, base + nt + j, base + i + 1});
                ++i;
            } else {
                silhouette->indices.insert(silhouette->indices.end(),
                                           {base + i, base + nt + j, base + nt + j + 1});
                ++j;
            }
        }
        area += 0.5 * ((t.topRight - t.topLeft) + (t.bottomRight - t.bottomLeft)) * (yb - yt);
    }
    silhouette->coverage = area / (static_cast<double>(w) * h);
    if (silhouette->coverage > kMaxSilhouetteCoverage || silhouette->indices.empty()) return nullptr;
    silhouette_ = std::move(silhouette);
    return silhouette_.get();
}

Texture::~Texture() {
    ReleaseNative();
}

void Texture::SetSource(std::function<Image()> source) {
    source_ = std::move(source);
}

bool Texture::LetPixelsGo() {
    const bool uploaded = native_.texture && !native_.owner.expired() && native_.version == version_;
    if (!source_ || read_ || image_.empty() || !uploaded) return false;
    // What the draw list asks every frame, worked out while the pixels are
    // here. The opacity table on blocks of 8 texels at least, so that it is a
    // small part of the pixels it stands for (its answers err towards "no"
    // within a block of an edge, as a large picture's always did).
    if (!opaque_ && !transparent_ && (block_ == 0 || block_ < kLetGoBlock)) BuildOpaqueTable(kLetGoBlock);
    silhouette();
    image_ = Image();
    pixelsLetGo_ = true;
    return true;
}

void Texture::Update(Image image) {
    image_ = std::move(image);
    pixelsLetGo_ = false;
    read_ = nullptr;
    Analyse();
    version_ = g_versions++;
}

void Texture::ReleaseNative() {
    // A device that is gone has destroyed its textures with its renderer.
    if (native_.texture && !native_.owner.expired()) SDL_DestroyTexture(native_.texture);
    native_ = {};
}

void BleedTransparentEdges(Image& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(w) * h * 4) return;
    uint8_t* px = image.rgba.data();
    const size_t stride = static_cast<size_t>(w) * 4;
    // Colours are taken from the source pixels only (one pass, no chains),
    // which is all bilinear filtering can reach. Only transparent pixels
    // change, and only their colour, while every colour read is a visible
    // pixel's: the picture being written still holds the source wherever it
    // is read, so no copy of it is made.
    // Per column, whether rows y-1..y+1 hold a visible pixel there: most
    // transparent pixels lie far from any and are passed over at that.
    std::vector<uint8_t> visibleNear(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint8_t* row = px + static_cast<size_t>(y) * stride;
        const uint8_t* above = y > 0 ? row - stride : nullptr;
        const uint8_t* below = y + 1 < h ? row + stride : nullptr;
        bool visible = false, transparent = false;
        for (int x = 0; x < w; ++x) {
            const size_t a = static_cast<size_t>(x) * 4 + 3;
            const uint8_t v = row[a] | (above ? above[a] : 0) | (below ? below[a] : 0);
            visibleNear[static_cast<size_t>(x)] = v != 0;
            visible = visible || v != 0;
            transparent = transparent || row[a] == 0;
        }
        if (!visible || !transparent) continue;
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(x) * 4;
            if (row[i + 3] != 0) continue;
            if (!visibleNear[static_cast<size_t>(x)] && (x == 0 || !visibleNear[static_cast<size_t>(x) - 1]) &&
                (x + 1 == w || !visibleNear[static_cast<size_t>(x) + 1]))
                continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                const uint8_t* line = px + static_cast<size_t>(yy) * stride;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w || (dx == 0 && dy == 0)) continue;
                    const uint8_t* q = line + static_cast<size_t>(xx) * 4;
                    if (q[3] == 0) continue;
                    r += q[0];
                    g += q[1];
                    b += q[2];
                    ++n;
                }
            }
            if (n > 0) {
                row[i] = static_cast<uint8_t>(r / n);
                row[i + 1] = static_cast<uint8_t>(g / n);
                row[i + 2] = static_cast<uint8_t>(b / n);
            }
        }
    }
}

} // namespace engine
