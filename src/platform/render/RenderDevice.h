#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/Image.h"
#include "platform/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Texture;

// Where frames go: a window on the desktop, an invisible surface (tests,
// screenshots, benchmarks: the same drawing code as the window), or nowhere
// (pure logic tests; textures and text are measured but nothing is drawn).
enum class RenderBackend { Window, Headless, Null };

// Where a window sits on the desktop, in screen points, and whether it fills its display.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    constexpr bool operator==(const WindowPlacement&) const = default;
};

// A display's usable area, in screen points.
struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Whether the window rectangle of `placement` lies wholly inside one of `displays`.
bool PlacementFits(const WindowPlacement& placement, const std::vector<DisplayArea>& displays);

struct DisplayOptions {
    RenderBackend backend = RenderBackend::Window;
    int width = 540; // window size in screen points (pixels when not high-DPI)
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool highDpi = true;
    bool forceSoftware = false; // skip the accelerated renderer
    bool vsync = false;         // the frame loop paces itself to the target frame rate
    // A window kept from an earlier run: used instead of the size and the
    // fullscreen flag above when its rectangle still fits a display.
    std::optional<WindowPlacement> restore;
    std::string title = "Presidium";
};

struct PixelSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

// Reads a size written "WxH" (e.g. "1080x1920"). Throws std::invalid_argument
// with a message naming the bad text.
PixelSize ParseDisplaySize(std::string_view text);

// Counters of the last frames, for the frame-time display and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int textureUploads = 0;
};

// The drawing surface and its renderer.
class RenderDevice {
  public:
    // Opens the back end the options ask for. Window: the accelerated renderer,
    // falling back to software. Headless: the offscreen video driver with
    // OpenGL, falling back to the dummy driver with the software renderer.
    // Throws std::runtime_error saying what could not be opened.
    static std::unique_ptr<RenderDevice> Create(const DisplayOptions& options);
    static std::unique_ptr<RenderDevice> CreateNull(int width, int height);

    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    RenderBackend backend() const { return backend_; }
    // "opengl", "opengles2", "software", … or "null".
    const std::string& rendererName() const { return rendererName_; }
    // The SDL video driver in use ("x11", "wayland", "offscreen", "dummy"), empty for null.
    const std::string& videoDriver() const { return videoDriver_; }
    bool isSoftware() const { return rendererName_ == "software"; }

    // Size of the drawing surface in pixels; follows window resizes after RefreshSize.
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixels per window point (2 on a high-DPI display), for pointer positions.
    glm::vec2 pointScale() const { return pointScale_; }
    // Reads the current surface size; publishes it as the Screen size.
    virtual void RefreshSize() {}
    // Gives the drawing surface another size in pixels (a device's, for the
    // screenshot series), published as the Screen size; the surface's own size
    // brings the window's surface back. A window keeps its size and shows the
    // surface scaled to fit it. False, with the size unchanged, when the
    // renderer cannot draw at that size.
    virtual bool Resize(int width, int height);

    virtual void Clear(const Color& color) = 0;
    virtual void Draw(const DrawList& list) = 0;
    // A frame: `list` drawn over `clear`. A device that draws changes only
    // (below) draws just the part where it differs from the frame before,
    // unless asked for the `whole` frame.
    virtual void DrawFrame(const Color& clear, const DrawList& list, bool whole = false) {
        (void)whole;
        Clear(clear);
        Draw(list);
        drawnRects_.assign(1, IntRect{0, 0, width_, height_});
    }
    // Frames drawn only where they differ from the frame before: within the
    // bounds of every triangle drawn differently (its old place and its new),
    // and shown only there, so a frame where little moves costs little. Only
    // where the surface is known to still hold the last frame when the next
    // begins: an OpenGL window on a system that shows a part of its back
    // buffer and leaves the buffer as it is (on by default there), or an
    // invisible surface that is never swapped (off unless asked for). Every
    // other surface draws whole frames, and turning this on is refused (false).
    // A frame in parts costs less CPU but, on a rasteriser on the CPU, may
    // take longer to finish (its parts do not fill the rasteriser's threads
    // as evenly): the render pass asks for it only below the full frame rate.
    bool drawsChangesOnly() const { return changesOnly_; }
    virtual bool SetDrawChangesOnly(bool on) { return !on; }
    // The parts of the surface the last frame drew, in screen pixels (y up),
    // not overlapping: one rectangle of all of it for a whole frame, a few
    // for a part, none when nothing had changed.
    const std::vector<IntRect>& lastDrawnRects() const { return drawnRects_; }
    // Uploads a texture now (at loading time) instead of at its first draw.
    virtual void Prepare(const Texture& texture) { (void)texture; }
    // Uploads the next `rows` rows of a texture (from the top), so a large one
    // can go up over several frames; true once it is all up (then drawing it
    // uploads nothing). Until then it is not drawn: what is up so far is not
    // the picture yet, and a draw would upload all of it at once.
    virtual bool PrepareRows(const Texture& texture, int rows);
    // A rasteriser on the CPU builds its code for each kind of drawing (the
    // surface or a picture drawn into, the blending, the sampling and whether
    // the picture's sides are powers of two) the first time it draws one: a
    // few milliseconds in the frame that first shows, say, a popup's dimmed
    // backdrop. Each call draws the next `count` kinds this device has not
    // drawn yet, in a way that changes no pixel, so that the cost falls on
    // frames of the caller's choosing. False once every kind has been drawn
    // (or there is nothing to prepare).
    virtual bool PrepareDrawKinds(int count) {
        (void)count;
        return false;
    }
    // Reads rows [y, y + rows) of a picture this device drew (DrawToTexture)
    // into the same rows of `into`, which has the picture's size: its pixels
    // come back over several frames instead of in one. False if they cannot.
    virtual bool ReadRows(const Texture& drawn, int y, int rows, Image& into);
    // Draws `list` over `clear` into a picture of the surface's size (or of
    // width × height, the list in its coordinates) that stays on the device,
    // instead of onto the surface: drawn unblended in its place it gives the
    // same pixels. Its pixels are read back only if asked for
    // (Texture::image). Null when this renderer cannot draw into pictures.
    // `spare`, a picture this device drew before at that size and that
    // nothing else holds, is drawn into again instead of making a new one
    // (making one of a screen's size is most of the cost); it is given up
    // either way.
    virtual std::shared_ptr<Texture> DrawToTexture(const Color& clear, const DrawList& list, int width = 0,
                                                   int height = 0, std::shared_ptr<Texture> spare = nullptr) {
        (void)clear;
        (void)list;
        (void)width;
        (void)height;
        (void)spare;
        return nullptr;
    }
    // The pixels drawn so far this frame, rows top to bottom. Call before Present.
    virtual Image ReadPixels() = 0;
    virtual void Present() = 0;

    const RenderStats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // A window's placement: its windowed rectangle (the one it had before it
    // went fullscreen, while it is) and whether it fills its display. None
    // for a surface without a window on the desktop.
    virtual std::optional<WindowPlacement> placement() const { return std::nullopt; }
    // Fills the display (the desktop's own mode) or goes back to the windowed
    // rectangle. False when the window cannot or there is none.
    virtual bool SetFullscreen(bool fullscreen) {
        (void)fullscreen;
        return false;
    }

    // Whether a window can be shown on a desktop: a display server is named
    // in the environment (or SDL is told which video driver to use) and SDL's
    // video opens on a driver that shows windows, not an offscreen or dummy one.
    static bool CanShowWindow();
    // Stands in for that check (tests of what a windowed start does past it);
    // null brings the real check back.
    static void SetWindowProbe(std::function<bool()> probe);

    virtual SDL_Window* window() const { return nullptr; }
    virtual SDL_Renderer* renderer() const { return nullptr; }

  protected:
    // The newest device is the one Screen::SetResolution asks.
    RenderDevice();
    void SetSize(int width, int height);

    RenderBackend backend_ = RenderBackend::Null;
    std::string rendererName_ = "null";
    std::string videoDriver_;
    int width_ = 0;
    int height_ = 0;
    glm::vec2 pointScale_{1.0f, 1.0f};
    RenderStats stats_;
    bool changesOnly_ = false;
    std::vector<IntRect> drawnRects_;
};

} // namespace engine
