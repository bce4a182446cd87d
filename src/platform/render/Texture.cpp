#include "platform/render/Texture.h"

#include <SDL2/SDL_render.h>

namespace engine {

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

Texture::Texture(Image image, Options options) : image_(std::move(image)), options_(options) {
    Analyse();
}

void Texture::Analyse() {
    if (options_.bleedEdges) BleedTransparentEdges(image_);
    opaque_ = !image_.empty();
    for (size_t i = 3; i < image_.rgba.size() && opaque_; i += 4)
        opaque_ = image_.rgba[i] == 255;
}

Texture::~Texture() {
    ReleaseNative();
}

void Texture::Update(Image image) {
    image_ = std::move(image);
    Analyse();
    ++version_;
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
