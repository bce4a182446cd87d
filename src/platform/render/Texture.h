#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Image.h"

struct SDL_Texture;

namespace engine {

enum class FilterMode : uint8_t { Point, Linear };

struct TextureOptions {
    FilterMode filter = FilterMode::Linear;
    // Fully transparent pixels take the colour of an opaque neighbour, so
    // linear filtering does not pull dark fringes into the edges of shapes.
    bool bleedEdges = true;
};

// A picture the renderer can draw: straight-alpha pixels kept in memory and
// uploaded to the drawing device the first time it is drawn (again after
// Update). Keeping the pixels lets a new device re-upload and lets tests read
// them back. A texture given a source (SetSource) can let its pixels go once
// the device holds its copy (LetPixelsGo), so a picture on screen is held
// once, not twice: what the draw list asks of it (opacity, silhouette) is
// worked out first, and image() or an upload to another device makes the
// pixels again from the source.
class Texture {
  public:
    using Options = TextureOptions;

    static std::shared_ptr<Texture> Create(Image image);
    static std::shared_ptr<Texture> Create(Image image, Options options);
    // A 1×1 opaque white texture: solid colours drawn through the same batches as pictures.
    static const std::shared_ptr<Texture>& White();

    explicit Texture(Image image, Options options = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels. A picture the device drew itself reads them back from the
    // device the first time they are asked for (empty if the device is gone).
    const Image& image() const;
    // Drawn by the device and kept there (RenderDevice::DrawToTexture).
    bool deviceHeld() const { return static_cast<bool>(read_); }
    FilterMode filter() const { return options_.filter; }
    // Replaces the pixels; the device uploads them again before the next draw.
    void Update(Image image);
    // Changes with every Update; no two textures share one.
    uint64_t version() const { return version_; }
    // Every pixel fully opaque: drawn untinted it needs no blending.
    bool opaque() const { return opaque_; }
    // Every pixel fully transparent: drawn blended it changes nothing.
    bool transparent() const { return transparent_; }
    // Whether every texel in columns [x0, x1) and rows [y0, y1) (from the top
    // left, clamped to the picture) is fully opaque. Exact for small
    // pictures; large ones are answered on blocks of texels, so the answer
    // errs towards "no" near edges. The table behind it is built on the first
    // question and dropped by Update.
    bool RegionOpaque(int x0, int y0, int x1, int y1) const;
    // Bytes of the pixels, in memory or let go to the device.
    size_t byteSize() const {
        return pixelsLetGo_ ? static_cast<size_t>(width_) * height_ * 4 : image_.rgba.size();
    }
    // Whether the pixels are in memory (false once let go to the device).
    bool pixelsHeld() const { return !image_.rgba.empty(); }
    // Whether opacity can be asked of it: its facts kept from pixels let go,
    // else whether image() has pixels (a device-drawn picture is read back).
    bool analysable() const { return pixelsLetGo_ || !image().empty(); }
    // `source` makes this texture's pixels again, exactly as held now (edges
    // bled where the texture bleeds them), on the calling thread. Update keeps
    // it: it must then make the new pixels.
    void SetSource(std::function<Image()> source);
    bool hasSource() const { return static_cast<bool>(source_); }
    // With a source and the pixels uploaded to a device that is still there,
    // works out what the draw list asks of them and frees them; false when it
    // cannot (nothing changes then). A pass over the pixels: one a frame.
    bool LetPixelsGo();

    // Where a draw of the whole picture can change a pixel, for a large
    // picture that is mostly empty (rays, a round glow): triangles over the
    // texels that are not fully transparent, with a texel of margin all round
    // for filtering, in texel units from the top-left corner. They share
    // their edges exactly, so drawn instead of the picture's rectangle they
    // fill each covered pixel once. Null when the picture is small or mostly
    // covered. Worked out on the first question and dropped by Update.
    struct Silhouette {
        std::vector<glm::vec2> points;
        std::vector<int> indices;
        double coverage = 0; // its share of the picture's area
    };
    const Silhouette* silhouette() const;

  private:
    friend class SdlRenderDevice;
    // A picture of width × height whose pixels are on a device; `opaque` as
    // the device drew it.
    Texture(int width, int height, bool opaque, std::function<Image()> read);
    // The device-side copy, owned by whichever device uploaded it last.
    struct Native {
        std::weak_ptr<void> owner;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool nearest = false; // current sampling of the device copy
        uint64_t frame = 0;   // last frame that looked at it
        bool allExact = true; // every use this frame maps texels 1:1 onto whole pixels
        // A copy going up a band of rows at a time (RenderDevice::PrepareRows):
        // the rows of this version up so far.
        uint64_t rowsVersion = 0;
        int rowsUp = 0;
    };
    void Analyse();
    void ReleaseNative();
    void BuildOpaqueTable(int minBlock) const;

    mutable Image image_;
    std::function<Image()> read_;
    std::function<Image()> source_;
    mutable bool pixelsLetGo_ = false;
    int width_ = 0, height_ = 0;
    Options options_;
    uint64_t version_ = 1;
    bool opaque_ = false;
    bool transparent_ = false;
    // Summed counts of not fully opaque texels over blocks of block_ × block_ texels.
    mutable std::vector<uint32_t> clearSums_;
    mutable int block_ = 0;
    mutable int blocksX_ = 0, blocksY_ = 0;
    mutable std::unique_ptr<Silhouette> silhouette_;
    mutable bool silhouetteDone_ = false;
    Native native_;
};

// Gives every fully transparent pixel next to a visible one the colour of that
// neighbour (alpha stays 0), in place.
void BleedTransparentEdges(Image& image);

} // namespace engine
