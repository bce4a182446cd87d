#include "platform/render/Texture.h"

#include <SDL2/SDL_render.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
// Versions are unique over all textures, so that a picture made where a
// destroyed one lived never passes for it.
std::atomic<uint64_t> g_versions{1};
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
}

bool Texture::RegionOpaque(int x0, int y0, int x1, int y1) const {
    const int w = width_, h = height_;
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w), y1 = std::min(y1, h);
    if (x0 >= x1 || y0 >= y1) return false;
    if (opaque_) return true;
    if (image_.rgba.size() < static_cast<size_t>(w) * h * 4) return false;
    if (transparent_) return false;
    if (block_ == 0) {
        // Blocks keep the table near 64K entries whatever the picture's size.
        block_ = 1;
        while ((w / block_) * (h / block_) > 65536)
            block_ *= 2;
        blocksX_ = (w + block_ - 1) / block_;
        blocksY_ = (h + block_ - 1) / block_;
        const size_t stride = static_cast<size_t>(blocksX_) + 1;
        clearSums_.assign(stride * (static_cast<size_t>(blocksY_) + 1), 0);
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
    const size_t stride = static_cast<size_t>(blocksX_) + 1;
    const int bx0 = x0 / block_, by0 = y0 / block_;
    const int bx1 = (x1 + block_ - 1) / block_, by1 = (y1 + block_ - 1) / block_;
    auto at = [&](int bx, int by) { return clearSums_[static_cast<size_t>(by) * stride + bx]; };
    return at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) == 0;
}

Texture::~Texture() {
    ReleaseNative();
}

void Texture::Update(Image image) {
    image_ = std::move(image);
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
    // Colours are taken from the source pixels only (one pass, no chains),
    // which is all bilinear filtering can reach.
    std::vector<uint8_t> src;
    bool copied = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            if (px[i + 3] != 0) continue;
            if (!copied) {
                src.assign(image.rgba.begin(), image.rgba.end());
                copied = true;
            }
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w || (dx == 0 && dy == 0)) continue;
                    const size_t j = (static_cast<size_t>(yy) * w + xx) * 4;
                    if (src[j + 3] == 0) continue;
                    r += src[j];
                    g += src[j + 1];
                    b += src[j + 2];
                    ++n;
                }
            }
            if (n > 0) {
                px[i] = static_cast<uint8_t>(r / n);
                px[i + 1] = static_cast<uint8_t>(g / n);
                px[i + 2] = static_cast<uint8_t>(b / n);
            }
        }
    }
}

} // namespace engine
