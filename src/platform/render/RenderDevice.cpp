#include "platform/render/RenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/SubBufferCopy.h"
#include "platform/render/Texture.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
// The largest side a surface is given, as for a window size on the command line.
constexpr int kMaxSide = 16384;
} // namespace

PixelSize ParseDisplaySize(std::string_view text) {
    const size_t x = text.find_first_of("xX");
    auto bad = [&] {
        return std::invalid_argument(
            fmt::format("invalid size \"{}\": expected WIDTHxHEIGHT, for example 1080x1920", text));
    };
    if (x == std::string_view::npos) throw bad();
    auto number = [&](std::string_view s) {
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || v <= 0 || v > kMaxSide) throw bad();
        return v;
    };
    return {number(text.substr(0, x)), number(text.substr(x + 1))};
}

bool PlacementFits(const WindowPlacement& p, const std::vector<DisplayArea>& displays) {
    if (p.width <= 0 || p.height <= 0) return false;
    for (const DisplayArea& d : displays)
        if (p.x >= d.x && p.y >= d.y &&
            static_cast<int64_t>(p.x) + p.width <= static_cast<int64_t>(d.x) + d.width &&
            static_cast<int64_t>(p.y) + p.height <= static_cast<int64_t>(d.y) + d.height)
            return true;
    return false;
}

namespace {
std::function<bool()>& WindowProbe() {
    static std::function<bool()> probe;
    return probe;
}
// The video driver the last check found windows on: a window opens on that one
// only, never on a fallback that shows nothing.
std::string& ShownDriver() {
    static std::string driver;
    return driver;
}
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}
} // namespace

void RenderDevice::SetWindowProbe(std::function<bool()> probe) {
    WindowProbe() = std::move(probe);
}

bool RenderDevice::CanShowWindow() {
    if (WindowProbe()) return WindowProbe()();
#if defined(__EMSCRIPTEN__)
    return true; // a page always has its canvas
#endif
    auto set = [](const char* v) { return v && *v; };
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    if (set(forced)) {
        if (ShowsNothing(forced)) return false;
    } else if (!set(SDL_getenv("DISPLAY")) && !set(SDL_getenv("WAYLAND_DISPLAY"))) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool ok = driver && !ShowsNothing(driver) && SDL_GetNumVideoDisplays() > 0;
    ShownDriver() = ok ? driver : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

RenderDevice::RenderDevice() {
    Screen::SetDevice(this);
}

RenderDevice::~RenderDevice() {
    if (Screen::device() == this) Screen::SetDevice(nullptr);
}

bool RenderDevice::Resize(int width, int height) {
    (void)width;
    (void)height;
    return false;
}

bool RenderDevice::PrepareRows(const Texture& texture, int rows) {
    (void)rows;
    Prepare(texture);
    return true;
}

bool RenderDevice::ReadRows(const Texture& drawn, int y, int rows, Image& into) {
    if (into.width != drawn.width() || into.height != drawn.height() || y < 0 || rows <= 0 ||
        rows > drawn.height() - y)
        return false;
    const Image& all = drawn.image();
    if (all.width != into.width || all.height != into.height) return false;
    std::copy_n(all.pixel(0, y), static_cast<size_t>(rows) * into.width * 4, into.pixel(0, y));
    return true;
}

void RenderDevice::SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    Screen::SetSize(width, height);
    Screen::SetPointScale(pointScale_);
}

// ---------------------------------------------------------------------------

namespace {

class NullRenderDevice final : public RenderDevice {
  public:
    NullRenderDevice(int w, int h) {
        backend_ = RenderBackend::Null;
        rendererName_ = "null";
        SetSize(std::max(1, w), std::max(1, h));
    }
    void Clear(const Color& color) override { clear_ = Color32::From(color); }
    void Draw(const DrawList& list) override {
        stats_.drawCalls += static_cast<int>(list.commands().size());
        stats_.triangles += list.triangleCount();
    }
    Image ReadPixels() override {
        Image img(width_, height_);
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = clear_.r;
            img.rgba[i + 1] = clear_.g;
            img.rgba[i + 2] = clear_.b;
            img.rgba[i + 3] = clear_.a;
        }
        return img;
    }
    void Present() override {}
    bool Resize(int w, int h) override {
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
        SetSize(w, h);
        return true;
    }

  private:
    Color32 clear_{0, 0, 0, 255};
};

std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

} // namespace

// A window or an invisible surface drawn by an SDL renderer.
class SdlRenderDevice final : public RenderDevice {
  public:
    SdlRenderDevice(const DisplayOptions& options);
    ~SdlRenderDevice() override;

    void RefreshSize() override;
    bool Resize(int width, int height) override;
    void Clear(const Color& color) override;
    void Draw(const DrawList& list) override;
    void DrawFrame(const Color& clear, const DrawList& list, bool whole = false) override;
    bool SetDrawChangesOnly(bool on) override;
    void Prepare(const Texture& texture) override { Upload(texture); }
    bool PrepareRows(const Texture& texture, int rows) override;
    bool PrepareDrawKinds(int count) override;
    bool ReadRows(const Texture& drawn, int y, int rows, Image& into) override;
    std::shared_ptr<Texture> DrawToTexture(const Color& clear, const DrawList& list, int width = 0,
                                           int height = 0, std::shared_ptr<Texture> spare = nullptr) override;
    Image ReadPixels() override;
    void Present() override;
    SDL_Window* window() const override { return window_; }
    SDL_Renderer* renderer() const override { return renderer_; }
    std::optional<WindowPlacement> placement() const override;
    bool SetFullscreen(bool fullscreen) override;

  private:
    bool OpenVideo(const char* driver);
    bool OpenRenderer(const DisplayOptions& options, bool openGlWindow, bool software);
    void Close();
    void DropTarget();
    // Whether the texture's device copy is this device's.
    bool Holds(const Texture& texture) const;
    // The texture's copy on this device at its size, made if need be (its pixels not up yet); null if it
    // cannot be made.
    SDL_Texture* NativeOf(const Texture& texture, const Image& img);
    SDL_Texture* Upload(const Texture& texture);
    // Reads `rect` (all of it when null) of a picture drawn on this device into `out`.
    bool ReadPicture(SDL_Texture* picture, const SDL_Rect* rect, uint8_t* out, int pitch);
    struct CommandInfo;
    // Drawing a list: PrepareList uploads its textures, turns its geometry
    // into SDL's and picks each texture's sampling (false: nothing to draw);
    // SubmitList hands it to SDL, all of it or (`region`, SDL's pixels, y
    // down) only its triangles that reach into the region, clipped to it.
    bool PrepareList(const DrawList& list);
    // `startEarly`: the first command goes to the GPU at once (once a frame).
    void SubmitList(const DrawList& list, const SDL_Rect* region, bool startEarly = true);
    static SDL_BlendMode ModeOf(const DrawList::Command& cmd, const CommandInfo& info);
    // Whether drawing now goes onto the surface shown (not into a picture).
    bool OnSurface() const { return renderer_ && SDL_GetRenderTarget(renderer_) == target_; }

    // Drawing changes only. A triangle as handed to SDL, with everything
    // that decides its pixels; its box is the pixels it may touch, y down,
    // x1 and y1 past the end.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Piece {
        const Texture* texture;
        uint64_t version;
        int32_t clip[4];
        int32_t mode;
        int32_t nearest;
        SDL_Vertex v[3];
        int32_t pad;
    };
    static_assert(sizeof(Piece) == 2 * 8 + 4 * 4 + 2 * 4 + 3 * sizeof(SDL_Vertex) + 4, "no padding: hashed as bytes");
    static bool Overlaps(const Box& b, const SDL_Rect& r) {
        return b.x0 < r.x + r.w && r.x < b.x1 && b.y0 < r.y + r.h && r.y < b.y1;
    }
    // How the surface keeps its pixels from one frame to the next.
    enum class Keeps {
        Nothing,      // a swap leaves the buffer undefined: whole frames only
        ShownByCopy,  // a window shown by copying a part of its back buffer (copy_)
        NeverSwapped, // an invisible surface whose swap changes nothing
    };
    void ListPieces(const DrawList& list);
    // The boxes of the triangles drawn differently from the frame before
    // (changed_), then the rectangles of whole tiles that cover them (rects_).
    void FindChanges();
    void CoverChanges();
    static int SDLCALL OnEvent(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The surface drawn on while it is resized away from the window's own size.
    SDL_Texture* target_ = nullptr;
    bool videoOpen_ = false;
    // Textures uploaded by this device hold a weak reference to this; once it
    // expires they know the renderer (and their native copies) are gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::vector<SDL_Vertex> scratch_;
    struct CommandInfo {
        SDL_Texture* texture = nullptr;
        int first = 0;
        int count = 0;
        bool opaque = false;
    };
    std::vector<CommandInfo> info_;
    std::vector<int> idx_;
    uint64_t frame_ = 0;
    void (*glFlush_)() = nullptr; // the GL renderer's, else null
    // The kinds of drawing done so far (PrepareDrawKinds), a bit each, and
    // what it draws them with.
    uint64_t drawnKinds_ = 0;
    SDL_Texture* kindTarget_ = nullptr;
    SDL_Texture* kindPictures_[4] = {};
    void NoteDrawKind(bool intoPicture, SDL_BlendMode mode, const Texture* texture);
    Keeps keeps_ = Keeps::Nothing;
    SubBufferCopy copy_;
    std::vector<Piece> pieces_, shownPieces_;
    std::vector<uint64_t> hashes_, shownHashes_;
    std::vector<Box> boxes_, shownBoxes_;
    std::vector<int> partIdx_;
    // What the surface holds: the pieces above drawn over this clear at this size.
    bool shownValid_ = false;
    Color32 shownClear_;
    int shownWidth_ = 0, shownHeight_ = 0;
    // The window was uncovered, shown or resized: its next frame is shown whole.
    std::atomic<bool> wholeNext_{true};
    std::vector<Box> changed_;
    std::vector<uint8_t> tiles_;
    // The parts of the surface the next Present shows (SDL's pixels, y down);
    // all of it unless the frame was drawn by DrawFrame.
    std::vector<SDL_Rect> rects_;
    bool showWhole_ = true;
    int presentedWidth_ = 0, presentedHeight_ = 0; // the size of the frame shown last
    // The window's rectangle the last time it was seen windowed.
    mutable WindowPlacement windowed_;
};

SdlRenderDevice::SdlRenderDevice(const DisplayOptions& options) {
    backend_ = options.backend;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The click that brings the window to the front is a click in the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (options.backend == RenderBackend::Headless) {
        // Offscreen gives OpenGL through EGL; dummy gives only the software
        // renderer, on a plain surface in memory (cheaper for it than
        // offscreen's). An explicit SDL_VIDEODRIVER is tried first.
        std::vector<std::string> drivers;
        if (const char* env = SDL_getenv("SDL_VIDEODRIVER"); env && *env) drivers.emplace_back(env);
        const char* order[2] = {"offscreen", "dummy"};
        if (options.forceSoftware) std::swap(order[0], order[1]);
        for (const char* d : order)
            if (std::find(drivers.begin(), drivers.end(), d) == drivers.end()) drivers.emplace_back(d);
        std::string failures;
        for (const std::string& d : drivers) {
            if (!OpenVideo(d.c_str())) {
                failures += fmt::format(" {}: {};", d, SdlError());
                continue;
            }
            const bool gl = d != "dummy" && !options.forceSoftware;
            if ((gl && OpenRenderer(options, true, false)) || OpenRenderer(options, false, true)) break;
            failures += fmt::format(" {}: {};", d, SdlError());
            Close();
        }
        if (!renderer_) throw std::runtime_error("cannot open a headless renderer:" + failures);
    } else {
        const std::string shown = ShownDriver();
        if (!OpenVideo(shown.empty() ? nullptr : shown.c_str()))
            throw std::runtime_error(fmt::format("cannot open the video system{}: {}",
                                                 shown.empty() ? "" : " (" + shown + ")", SdlError()));
        if (const char* driver = SDL_GetCurrentVideoDriver(); !driver || ShowsNothing(driver)) {
            Close();
            throw std::runtime_error("no display to open a window on: run it on a desktop, or use --headless");
        }
        // The window is made for OpenGL from the start: SDL would otherwise rebuild it for the
        // accelerated renderer, and the game would see it shown, hidden and shown again (a
        // spurious pause and activation).
        const bool ok = (!options.forceSoftware && OpenRenderer(options, true, false)) ||
                        OpenRenderer(options, false, true);
        if (!ok) {
            const std::string err = SdlError();
            Close();
            throw std::runtime_error("cannot open a window renderer: " + err);
        }
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    rendererName_ = info.name ? info.name : "unknown";
    // The renderer's context is current: its glFlush, to start the GPU early.
    if (rendererName_ == "opengl" || rendererName_ == "opengles2")
        glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // What the surface holds after a frame is shown decides whether the next
    // may draw only what changed. A window asked to wait for the display's
    // refresh swaps (a copy does not wait).
    if (backend_ == RenderBackend::Window && rendererName_ == "opengl" && !options.vsync) {
        copy_ = SubBufferCopy::For(window_);
        if (copy_.ok()) keeps_ = Keeps::ShownByCopy;
    } else if (backend_ == RenderBackend::Headless && rendererName_ != "software" && videoDriver_ == "offscreen") {
        keeps_ = Keeps::NeverSwapped; // drawn into a pixel buffer, which a swap leaves as it is
    }
    changesOnly_ = keeps_ == Keeps::ShownByCopy;
    if (backend_ == RenderBackend::Window) SDL_AddEventWatch(&SdlRenderDevice::OnEvent, this);
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
    RefreshSize();
    Log::Info(fmt::format("Renderer {} on {} ({}x{})", rendererName_, videoDriver_, width_, height_));
}

SdlRenderDevice::~SdlRenderDevice() {
    if (backend_ == RenderBackend::Window) SDL_DelEventWatch(&SdlRenderDevice::OnEvent, this);
    Close();
}

int SDLCALL SdlRenderDevice::OnEvent(void* self, SDL_Event* event) {
    auto* device = static_cast<SdlRenderDevice*>(self);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        device->wholeNext_ = true;
    } else if (event->type == SDL_WINDOWEVENT && device->window_ &&
               event->window.windowID == SDL_GetWindowID(device->window_)) {
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // What the window showed may be gone (covered, unmapped, another size).
            device->wholeNext_ = true;
            break;
        default:
            break;
        }
    }
    return 1;
}

bool SdlRenderDevice::SetDrawChangesOnly(bool on) {
    if (on && keeps_ == Keeps::Nothing) return false;
    if (on != changesOnly_) shownValid_ = false; // swaps may have left the buffer undefined
    changesOnly_ = on;
    return true;
}

bool SdlRenderDevice::OpenVideo(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    videoOpen_ = ok;
    return ok;
}

bool SdlRenderDevice::OpenRenderer(const DisplayOptions& options, bool openGlWindow, bool software) {
    if (window_ && (openGlWindow != ((SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL) != 0))) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!window_) {
        Uint32 flags = 0;
        int w = std::max(1, options.width), h = std::max(1, options.height);
        int x = static_cast<int>(SDL_WINDOWPOS_CENTERED), y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
        if (openGlWindow) flags |= SDL_WINDOW_OPENGL;
        if (options.backend == RenderBackend::Headless) {
            flags |= SDL_WINDOW_HIDDEN;
        } else {
            if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
            if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
            bool fullscreen = options.fullscreen;
            bool restored = false;
            if (options.restore) {
                std::vector<DisplayArea> displays;
                for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
                    SDL_Rect r;
                    if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
                }
                if (PlacementFits(*options.restore, displays)) {
                    x = options.restore->x;
                    y = options.restore->y;
                    w = options.restore->width;
                    h = options.restore->height;
                    restored = true;
                } else {
                    Log::Info(
                        fmt::format("The window of the last run ({}x{} at {},{}) does not fit a display",
                                    options.restore->width, options.restore->height, options.restore->x,
                                    options.restore->y));
                }
                fullscreen = fullscreen || options.restore->fullscreen;
            }
            if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // A portrait window taller than the desktop is shrunk, keeping its shape.
            SDL_Rect usable;
            if (!restored && !fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
                usable.w > 0) {
                const double k = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
                if (k < 1.0) {
                    Log::Info(fmt::format("Window {}x{} does not fit the display; using {}x{}", w, h,
                                          static_cast<int>(w * k), static_cast<int>(h * k)));
                    w = static_cast<int>(w * k);
                    h = static_cast<int>(h * k);
                }
            }
        }
        window_ = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
        if (!window_) return false;
        // Until it is seen windowed, a window opened fullscreen comes back to the rectangle asked for.
        windowed_ = {x, y, w, h, false};
        SDL_Rect first;
        if (x == static_cast<int>(SDL_WINDOWPOS_CENTERED) && SDL_GetDisplayBounds(0, &first) == 0) {
            windowed_.x = first.x + (first.w - w) / 2;
            windowed_.y = first.y + (first.h - h) / 2;
        }
    }
    Uint32 rflags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && options.backend == RenderBackend::Window) rflags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) {
        if (!software)
            Log::Warning(fmt::format("Accelerated renderer unavailable ({}); trying the software renderer",
                                     SdlError()));
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderDevice::Close() {
    DropTarget();
    // Its textures go with the renderer; a new one has drawn nothing yet.
    drawnKinds_ = 0;
    kindTarget_ = nullptr;
    for (SDL_Texture*& t : kindPictures_)
        t = nullptr;
    life_ = std::make_shared<int>(0); // uploaded textures die with the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    glFlush_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOpen_ = false;
}

void SdlRenderDevice::RefreshSize() {
    // With a surface of its own set, the output size is that surface's.
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pointScale_ = {ww > 0 ? static_cast<float>(pw) / ww : 1.0f, wh > 0 ? static_cast<float>(ph) / wh : 1.0f};
    SetSize(std::max(1, pw), std::max(1, ph));
}

std::optional<WindowPlacement> SdlRenderDevice::placement() const {
    if (backend_ != RenderBackend::Window || !window_) return std::nullopt;
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!fullscreen) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }
    WindowPlacement p = windowed_;
    p.fullscreen = fullscreen;
    return p;
}

bool SdlRenderDevice::SetFullscreen(bool fullscreen) {
    if (backend_ != RenderBackend::Window || !window_) return false;
    const WindowPlacement windowed = *placement(); // the rectangle to come back to
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(fmt::format("Cannot {} fullscreen: {}", fullscreen ? "go" : "leave", SdlError()));
        return false;
    }
    if (!fullscreen) {
        // Not every window manager gives the window its old rectangle back.
        SDL_SetWindowSize(window_, windowed.width, windowed.height);
        SDL_SetWindowPosition(window_, windowed.x, windowed.y);
        windowed_ = windowed;
    }
    RefreshSize();
    return true;
}

void SdlRenderDevice::DropTarget() {
    if (!target_) return;
    if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target_);
    target_ = nullptr;
}

bool SdlRenderDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    if (target_) {
        int tw = 0, th = 0;
        SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
        if (tw == width && th == height) return true;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const bool fits = (info.max_texture_width <= 0 || width <= info.max_texture_width) &&
                      (info.max_texture_height <= 0 || height <= info.max_texture_height);
    SDL_Texture* previous = target_;
    if (previous) SDL_SetRenderTarget(renderer_, nullptr);
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (pw == width && ph == height) {
        // The window's own surface again.
        if (previous) SDL_DestroyTexture(previous);
        target_ = nullptr;
        RefreshSize();
        return true;
    }
    SDL_Texture* surface =
        fits && (info.flags & SDL_RENDERER_TARGETTEXTURE)
            ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height)
            : nullptr;
    if (!surface || SDL_SetRenderTarget(renderer_, surface) != 0) {
        Log::Warning(fmt::format("Cannot draw at {}x{}: {}", width, height,
                                 fits ? SdlError() : "larger than the renderer's largest texture"));
        if (surface) SDL_DestroyTexture(surface);
        if (previous) SDL_SetRenderTarget(renderer_, previous); // keep the size it had
        return false;
    }
    if (previous) SDL_DestroyTexture(previous);
    target_ = surface;
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    RefreshSize();
    return true;
}

void SdlRenderDevice::Clear(const Color& color) {
    if (OnSurface()) shownValid_ = false;
    const Color32 c = Color32::From(color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

bool SdlRenderDevice::Holds(const Texture& texture) const {
    const auto& native = texture.native_;
    return native.texture && !native.owner.expired() && native.owner.lock() == life_;
}

SDL_Texture* SdlRenderDevice::NativeOf(const Texture& texture, const Image& img) {
    auto& native = const_cast<Texture&>(texture).native_;
    if (Holds(texture)) {
        int w = 0, h = 0;
        SDL_QueryTexture(native.texture, nullptr, nullptr, &w, &h);
        if (w != img.width || h != img.height) {
            SDL_DestroyTexture(native.texture);
            native.texture = nullptr;
        }
    } else {
        const_cast<Texture&>(texture).ReleaseNative();
    }
    if (!native.texture) {
        native.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           img.width, img.height);
        if (!native.texture) {
            if (native.version != texture.version())
                Log::Error(
                    fmt::format("Cannot upload a {}x{} texture: {}", img.width, img.height, SdlError()));
            native.version = texture.version();
            return nullptr;
        }
        native.owner = life_;
        SDL_SetTextureBlendMode(native.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native.texture, texture.filter() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                      : SDL_ScaleModeLinear);
        native.rowsUp = 0;
        native.rowsVersion = 0;
    }
    return native.texture;
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture) {
    auto& native = const_cast<Texture&>(texture).native_;
    if (Holds(texture) && native.version == texture.version()) return native.texture;
    const Image& img = texture.image();
    if (img.empty() || !NativeOf(texture, img)) return nullptr;
    SDL_UpdateTexture(native.texture, nullptr, img.rgba.data(), img.width * 4);
    native.version = texture.version();
    ++stats_.textureUploads;
    return native.texture;
}

bool SdlRenderDevice::PrepareRows(const Texture& texture, int rows) {
    auto& native = const_cast<Texture&>(texture).native_;
    if (Holds(texture) && native.version == texture.version()) return true;
    const Image& img = texture.image();
    if (img.empty() || !NativeOf(texture, img)) return true; // nothing to upload, or it cannot be
    // What went up belongs to the pixels of one version.
    if (native.rowsVersion != texture.version()) {
        native.rowsVersion = texture.version();
        native.rowsUp = 0;
    }
    const int y = native.rowsUp;
    rows = std::clamp(rows, 1, img.height - y);
    const SDL_Rect band{0, y, img.width, rows};
    SDL_UpdateTexture(native.texture, &band, img.pixel(0, y), img.width * 4);
    native.rowsUp = y + rows;
    if (native.rowsUp < img.height) return false;
    native.version = texture.version();
    ++stats_.textureUploads;
    return true;
}

namespace {

bool NearWhole(float v) {
    return std::abs(v - std::round(v)) < 1e-3f;
}

// Two triangles (six indices) covering an axis-aligned rectangle with a
// straight texture mapping and one colour: gives its corners (top-left,
// top-right, bottom-left, bottom-right, y down) and whether it maps texels
// one to one onto whole pixels.
bool FindRect(SDL_Vertex* v, const int* k, float tw, float th, int (&corner)[4], bool& exact) {
    int ids[4];
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        bool seen = false;
        for (int j = 0; j < n; ++j)
            seen |= ids[j] == k[i];
        if (!seen) {
            if (n == 4) return false;
            ids[n++] = k[i];
        }
    }
    if (n != 4) return false;
    const float x0 = std::min({v[ids[0]].position.x, v[ids[1]].position.x, v[ids[2]].position.x});
    const float y0 = std::min({v[ids[0]].position.y, v[ids[1]].position.y, v[ids[2]].position.y});
    for (int& x : corner)
        x = -1;
    float x1 = x0, y1 = y0;
    for (int id : ids) {
        x1 = std::max(x1, v[id].position.x);
        y1 = std::max(y1, v[id].position.y);
    }
    for (int id : ids) {
        const SDL_FPoint p = v[id].position;
        const bool left = p.x == x0, right = p.x == x1, top = p.y == y0, bottom = p.y == y1;
        if (!(left || right) || !(top || bottom) || x0 == x1 || y0 == y1) return false;
        int& slot = corner[(bottom ? 2 : 0) + (right ? 1 : 0)];
        if (slot >= 0) return false;
        slot = id;
    }
    // The corner each triangle leaves out must be opposite the other's: a shared diagonal.
    auto missing = [&](const int* t) {
        for (int c = 0; c < 4; ++c)
            if (t[0] != corner[c] && t[1] != corner[c] && t[2] != corner[c]) return c;
        return -1;
    };
    const int m1 = missing(k), m2 = missing(k + 3);
    if (m1 < 0 || m2 < 0 || m1 + m2 != 3) return false;
    const SDL_Vertex tl = v[corner[0]], tr = v[corner[1]], bl = v[corner[2]], br = v[corner[3]];
    auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (!same(tl.color, tr.color) || !same(tl.color, bl.color) || !same(tl.color, br.color)) return false;
    if (tl.tex_coord.x != bl.tex_coord.x || tr.tex_coord.x != br.tex_coord.x ||
        tl.tex_coord.y != tr.tex_coord.y || bl.tex_coord.y != br.tex_coord.y)
        return false;
    // Float noise from the transforms (a 100 px picture arriving 99.99999 px
    // wide) would make the software renderer stretch instead of copy, and
    // rule out exact sampling: sizes and positions within a thousandth of a
    // pixel of the picture's own are set to it.
    const float ew = std::abs(tr.tex_coord.x - tl.tex_coord.x) * tw;
    const float eh = std::abs(bl.tex_coord.y - tl.tex_coord.y) * th;
    const bool wholeX = NearWhole(x0), wholeY = NearWhole(y0);
    const bool sameW = std::abs((x1 - x0) - ew) < 1e-3f, sameH = std::abs((y1 - y0) - eh) < 1e-3f;
    const float nx0 = wholeX ? std::round(x0) : x0, ny0 = wholeY ? std::round(y0) : y0;
    const float nx1 = sameW ? nx0 + ew : x1, ny1 = sameH ? ny0 + eh : y1;
    v[corner[0]].position = {nx0, ny0};
    v[corner[1]].position = {nx1, ny0};
    v[corner[2]].position = {nx0, ny1};
    v[corner[3]].position = {nx1, ny1};
    exact = wholeX && wholeY && sameW && sameH;
    return true;
}

} // namespace

void SdlRenderDevice::Draw(const DrawList& list) {
    if (OnSurface()) shownValid_ = false; // drawn outside a frame: what the surface holds is not known
    if (!PrepareList(list)) return;
    SubmitList(list, nullptr);
}

bool SdlRenderDevice::PrepareList(const DrawList& list) {
    const auto& verts = list.vertices();
    info_.clear();
    idx_.clear();
    if (list.empty()) return false;
    // Our lists are y-up; SDL's surface is y-down.
    const float h = static_cast<float>(height_);
    scratch_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vertex& v = verts[i];
        SDL_Vertex& s = scratch_[i];
        s.position = {v.position.x, h - v.position.y};
        s.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        s.tex_coord = {v.uv.x, v.uv.y};
    }

    // First pass: upload, find the rectangles, note per texture whether every
    // use this frame is pixel for pixel (then nearest sampling gives exactly
    // what linear sampling would, at a fraction of the cost on a CPU rasteriser).
    ++frame_;
    const bool software = isSoftware();
    const auto& commands = list.commands();
    const int* indices = list.indices().data();
    const int indexTotal = static_cast<int>(list.indices().size());
    info_.resize(commands.size());
    idx_.clear();
    for (size_t c = 0; c < commands.size(); ++c) {
        const DrawList::Command& cmd = commands[c];
        CommandInfo& info = info_[c];
        info = {};
        info.first = static_cast<int>(idx_.size());
        if (cmd.indexCount <= 0 || cmd.firstIndex < 0 || cmd.firstIndex + cmd.indexCount > indexTotal)
            continue;
        if (cmd.clip >= 0) {
            // SDL turns clipping off for an empty rectangle; an empty clip draws nothing.
            const IntRect& r = list.clips()[static_cast<size_t>(cmd.clip)];
            if (r.width <= 0 || r.height <= 0) continue;
        }
        const Texture* texture = cmd.texture ? cmd.texture : Texture::White().get();
        info.texture = Upload(*texture);
        if (!info.texture) continue;
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        const int* in = indices + cmd.firstIndex;
        const int n = cmd.indexCount - cmd.indexCount % 3;
        bool exact = true, solid = true;
        for (int t = 0; t < n;) {
            int q[4];
            bool rectExact = false;
            if (t + 6 <= n && FindRect(scratch_.data(), in + t, tw, th, q, rectExact)) {
                // SDL's software renderer copies a rectangle whose diagonal runs from
                // the top-left corner to the bottom-right one instead of filling two
                // triangles: far faster, but a stretched copy loses its picture when
                // clipped, so a clipped stretched rectangle keeps the other diagonal.
                const bool copy = !software || cmd.clip < 0 || rectExact;
                const int a = copy ? q[0] : q[1], b = copy ? q[3] : q[2];
                const int e = copy ? q[1] : q[3], f = copy ? q[2] : q[0];
                const int out[6] = {a, e, b, a, b, f};
                idx_.insert(idx_.end(), out, out + 6);
                exact &= rectExact;
                t += 6;
            } else {
                idx_.insert(idx_.end(), in + t, in + t + 3);
                exact = false;
                t += 3;
            }
        }
        for (int i = info.first; i < static_cast<int>(idx_.size()) && solid; ++i)
            solid = scratch_[static_cast<size_t>(idx_[static_cast<size_t>(i)])].color.a == 255;
        info.count = static_cast<int>(idx_.size()) - info.first;
        info.opaque = solid && texture->opaque() && cmd.blend == BlendMode::Blend;
        auto& native = const_cast<Texture&>(*texture).native_;
        if (native.frame != frame_) {
            native.frame = frame_;
            native.allExact = true;
        }
        native.allExact = native.allExact && exact;
    }

    // Second pass: sampling. SDL applies it at once, not in draw order, so
    // geometry still queued from an earlier list is flushed before a change.
    bool flushed = false;
    for (size_t c = 0; c < commands.size(); ++c) {
        if (!info_[c].texture) continue;
        const Texture* texture = commands[c].texture ? commands[c].texture : Texture::White().get();
        if (texture->filter() == FilterMode::Point) continue;
        auto& native = const_cast<Texture&>(*texture).native_;
        if (native.nearest == native.allExact) continue;
        if (!flushed) {
            SDL_RenderFlush(renderer_);
            flushed = true;
        }
        native.nearest = native.allExact;
        SDL_SetTextureScaleMode(native.texture, native.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    return true;
}

SDL_BlendMode SdlRenderDevice::ModeOf(const DrawList::Command& cmd, const CommandInfo& info) {
    return info.opaque                        ? SDL_BLENDMODE_NONE
           : cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
           : cmd.blend == BlendMode::Opaque   ? SDL_BLENDMODE_NONE
                                              : SDL_BLENDMODE_BLEND;
}

void SdlRenderDevice::SubmitList(const DrawList& list, const SDL_Rect* region, bool startEarly) {
    const auto& commands = list.commands();
    const bool intoPicture = SDL_GetRenderTarget(renderer_) != nullptr;
    bool started = !startEarly;
    int clip = -2;
    for (size_t c = 0; c < commands.size() && c < info_.size(); ++c) {
        const DrawList::Command& cmd = commands[c];
        const CommandInfo& info = info_[c];
        if (!info.texture || info.count <= 0) continue;
        const int* indices = idx_.data() + info.first;
        int count = info.count;
        if (region) {
            // Only the triangles that reach into the region, clipped to it.
            SDL_Rect sr = *region;
            if (cmd.clip >= 0) {
                const IntRect& r = list.clips()[static_cast<size_t>(cmd.clip)];
                const SDL_Rect own{r.x, height_ - (r.y + r.height), r.width, r.height};
                if (!SDL_IntersectRect(&own, region, &sr)) continue;
            }
            partIdx_.clear();
            for (int t = info.first; t < info.first + info.count; t += 3)
                if (Overlaps(boxes_[static_cast<size_t>(t / 3)], sr))
                    partIdx_.insert(partIdx_.end(), idx_.begin() + t, idx_.begin() + t + 3);
            if (partIdx_.empty()) continue;
            indices = partIdx_.data();
            count = static_cast<int>(partIdx_.size());
            SDL_RenderSetClipRect(renderer_, &sr);
            clip = -2;
        } else if (cmd.clip != clip) {
            clip = cmd.clip;
            if (clip < 0) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const IntRect& r = list.clips()[static_cast<size_t>(clip)];
                const SDL_Rect sr{r.x, height_ - (r.y + r.height), r.width, r.height};
                SDL_RenderSetClipRect(renderer_, &sr);
            }
        }
        const SDL_BlendMode mode = ModeOf(cmd, info);
        // Solid colour goes untextured: the same pixels, and SDL fills rectangles of it directly.
        SDL_Texture* tex = cmd.texture == Texture::White().get() || !cmd.texture ? nullptr : info.texture;
        if (tex)
            SDL_SetTextureBlendMode(tex, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), indices, count);
        NoteDrawKind(intoPicture, mode, tex ? cmd.texture : nullptr);
        ++stats_.drawCalls;
        stats_.triangles += count / 3;
        // The bottom of the frame (the background or the retained backdrop, a screen's worth of fill)
        // goes to the GPU at once: a rasteriser on the CPU fills it on its threads while the rest
        // of the list is still being handed over, instead of starting on the whole frame at the end.
        if (glFlush_ && !started) {
            SDL_RenderFlush(renderer_);
            glFlush_();
            started = true;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// Kinds of drawing: into the surface or a picture, times three blendings,
// times untextured or sampled nearest or linear from a picture whose width
// and height are each a power of two or not.
constexpr int kKindBlends = 3;
constexpr int kKindSamplings = 9;
constexpr int kDrawKinds = 2 * kKindBlends * kKindSamplings;
constexpr uint64_t kAllDrawKinds = (uint64_t{1} << kDrawKinds) - 1;
// The sides of the pictures it draws them with: powers of two or not.
constexpr int kKindSides[2] = {8, 6};

bool PowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

int DrawKind(bool intoPicture, SDL_BlendMode mode, bool textured, bool nearest, int w, int h) {
    const int blend = mode == SDL_BLENDMODE_NONE ? 0 : mode == SDL_BLENDMODE_ADD ? 2 : 1;
    const int sampling = textured ? 1 + (nearest ? 0 : 4) + (PowerOfTwo(w) ? 0 : 2) + (PowerOfTwo(h) ? 0 : 1) : 0;
    return ((intoPicture ? 1 : 0) * kKindBlends + blend) * kKindSamplings + sampling;
}

} // namespace

void SdlRenderDevice::NoteDrawKind(bool intoPicture, SDL_BlendMode mode, const Texture* texture) {
    if (drawnKinds_ == kAllDrawKinds) return; // every kind is built: nothing left to learn from a draw
    const bool nearest = texture && (texture->filter() == FilterMode::Point || texture->native_.nearest);
    const int kind = texture ? DrawKind(intoPicture, mode, true, nearest, texture->width(), texture->height())
                             : DrawKind(intoPicture, mode, false, false, 0, 0);
    drawnKinds_ |= uint64_t{1} << kind;
}

bool SdlRenderDevice::PrepareDrawKinds(int count) {
    if (!renderer_ || isSoftware() || drawnKinds_ == kAllDrawKinds) return false;
    if (!kindTarget_) {
        kindTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 8, 8);
        for (int i = 0; i < 4; ++i)
            kindPictures_[i] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 kKindSides[i / 2], kKindSides[i % 2]);
        if (!kindTarget_ || std::find(std::begin(kindPictures_), std::end(kindPictures_), nullptr) !=
                                std::end(kindPictures_)) {
            drawnKinds_ = kAllDrawKinds; // nothing to draw them with: they come when they come
            return false;
        }
    }
    SDL_Texture* const current = SDL_GetRenderTarget(renderer_);
    // Three points on a line: a triangle that covers no pixel.
    SDL_Vertex line[3];
    for (int i = 0; i < 3; ++i)
        line[i] = {{static_cast<float>(i), 0.0f}, {255, 255, 255, 0}, {0.0f, 0.0f}};
    const SDL_BlendMode modes[kKindBlends] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    for (int kind = 0; kind < kDrawKinds && count > 0; ++kind) {
        if (drawnKinds_ & (uint64_t{1} << kind)) continue;
        const bool intoPicture = kind >= kKindBlends * kKindSamplings;
        const SDL_BlendMode mode = modes[(kind / kKindSamplings) % kKindBlends];
        const int sampling = kind % kKindSamplings;
        if (SDL_SetRenderTarget(renderer_, intoPicture ? kindTarget_ : nullptr) != 0) {
            drawnKinds_ |= uint64_t{1} << kind;
            continue;
        }
        SDL_Texture* picture = nullptr;
        if (sampling > 0) {
            picture = kindPictures_[(sampling - 1) % 4];
            SDL_SetTextureScaleMode(picture, sampling <= 4 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(picture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, picture, line, 3, nullptr, 0);
        drawnKinds_ |= uint64_t{1} << kind;
        --count;
    }
    // Built now, not with the next frame.
    SDL_RenderFlush(renderer_);
    SDL_SetRenderTarget(renderer_, current);
    return drawnKinds_ != kAllDrawKinds;
}

namespace {

// The share of the surface beyond which a frame is drawn whole: cutting the
// list to a region nearly as large saves nothing.
constexpr double kWholeShare = 0.75;
// How far ahead, in triangles, a changed stretch of the list looks for where
// the two frames agree again (something drawn in between, or no longer).
constexpr size_t kResyncWindow = 32;
// Two parts to draw become one when that adds no more than this share of the
// screen, and a frame is drawn in at most this many parts.
constexpr double kMergeWaste = 0.02;
constexpr size_t kMaxPasses = 6;

uint64_t HashBytes(const void* data, size_t size) {
    // 64-bit FNV-1a over words: pieces are compared whole when their hashes agree.
    uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (size_t i = size - size % 8; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

} // namespace

void SdlRenderDevice::ListPieces(const DrawList& list) {
    const auto& commands = list.commands();
    const size_t n = idx_.size() / 3;
    pieces_.resize(n);
    hashes_.resize(n);
    boxes_.resize(n);
    const Texture* white = Texture::White().get();
    for (size_t c = 0; c < commands.size() && c < info_.size(); ++c) {
        const DrawList::Command& cmd = commands[c];
        const CommandInfo& info = info_[c];
        if (!info.texture || info.count <= 0) continue;
        const Texture* texture = cmd.texture ? cmd.texture : white;
        Piece base;
        std::memset(&base, 0, sizeof base);
        base.texture = texture;
        base.version = texture->version();
        base.mode = static_cast<int32_t>(ModeOf(cmd, info));
        base.nearest = texture->filter() == FilterMode::Point || texture->native_.nearest;
        Box clip{0, 0, width_, height_};
        base.clip[0] = base.clip[1] = base.clip[2] = base.clip[3] = -1;
        if (cmd.clip >= 0) {
            const IntRect& r = list.clips()[static_cast<size_t>(cmd.clip)];
            base.clip[0] = r.x;
            base.clip[1] = height_ - (r.y + r.height);
            base.clip[2] = r.width;
            base.clip[3] = r.height;
            clip = {std::max(0, r.x), std::max(0, base.clip[1]), std::min(width_, r.x + r.width),
                    std::min(height_, base.clip[1] + r.height)};
        }
        for (int t = info.first; t < info.first + info.count; t += 3) {
            const size_t k = static_cast<size_t>(t / 3);
            Piece& piece = pieces_[k];
            piece = base;
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            for (int j = 0; j < 3; ++j) {
                const SDL_Vertex& v = scratch_[static_cast<size_t>(idx_[static_cast<size_t>(t + j)])];
                piece.v[j] = v;
                x0 = j ? std::min(x0, v.position.x) : v.position.x;
                y0 = j ? std::min(y0, v.position.y) : v.position.y;
                x1 = j ? std::max(x1, v.position.x) : v.position.x;
                y1 = j ? std::max(y1, v.position.y) : v.position.y;
            }
            hashes_[k] = HashBytes(&piece, sizeof piece);
            // A pixel's worth of margin around the triangle's bounds; far-off
            // or broken coordinates cover the whole clip.
            Box b = clip;
            if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
                std::abs(x0) < 1e6f && std::abs(y0) < 1e6f && std::abs(x1) < 1e6f && std::abs(y1) < 1e6f) {
                b.x0 = std::max(clip.x0, static_cast<int>(std::floor(x0)) - 1);
                b.y0 = std::max(clip.y0, static_cast<int>(std::floor(y0)) - 1);
                b.x1 = std::min(clip.x1, static_cast<int>(std::ceil(x1)) + 1);
                b.y1 = std::min(clip.y1, static_cast<int>(std::ceil(y1)) + 1);
            }
            if (b.x1 <= b.x0 || b.y1 <= b.y0) b = {};
            boxes_[k] = b;
        }
    }
}

void SdlRenderDevice::FindChanges() {
    // Any pairing of triangles drawn the same in both frames, in the same
    // order in each, leaves every pixel that no unpaired triangle touches as
    // it was: it is covered by the same draws in the same order. The rest is
    // the union of the unpaired triangles' boxes, old and new.
    const size_t n = hashes_.size(), m = shownHashes_.size();
    auto same = [&](size_t a, size_t b) {
        return hashes_[a] == shownHashes_[b] && std::memcmp(&pieces_[a], &shownPieces_[b], sizeof(Piece)) == 0;
    };
    changed_.clear();
    auto add = [this](const Box& b) {
        if (b.x1 > b.x0 && b.y1 > b.y0) changed_.push_back(b);
    };
    size_t i = 0, j = 0;
    while (i < n && j < m && same(i, j))
        ++i, ++j;
    size_t endNew = n, endOld = m;
    while (endNew > i && endOld > j && same(endNew - 1, endOld - 1))
        --endNew, --endOld;
    while (i < endNew && j < endOld) {
        if (same(i, j)) {
            ++i, ++j;
            continue;
        }
        size_t k = 1;
        int found = 0;
        for (; k <= kResyncWindow && !found; ++k) {
            if (j + k < endOld && same(i, j + k))
                found = 1; // old triangles no longer drawn
            else if (i + k < endNew && same(i + k, j))
                found = 2; // new ones drawn in between
        }
        --k;
        if (found == 1) {
            for (size_t t = j; t < j + k; ++t)
                add(shownBoxes_[t]);
            j += k;
        } else if (found == 2) {
            for (size_t t = i; t < i + k; ++t)
                add(boxes_[t]);
            i += k;
        } else {
            add(boxes_[i++]);
            add(shownBoxes_[j++]);
        }
    }
    for (; i < endNew; ++i)
        add(boxes_[i]);
    for (; j < endOld; ++j)
        add(shownBoxes_[j]);
}

void SdlRenderDevice::CoverChanges() {
    // Tiles about a sixty-fourth of the longer side: each changed box marks
    // the tiles it touches, and runs of marked tiles in a row, stacked while
    // the rows below have the same run, make the rectangles.
    rects_.clear();
    if (changed_.empty()) return;
    const int tile = std::max(16, (std::max(width_, height_) + 63) / 64);
    const int cols = (width_ + tile - 1) / tile, rows = (height_ + tile - 1) / tile;
    tiles_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    for (const Box& b : changed_)
        for (int ty = b.y0 / tile; ty <= (b.y1 - 1) / tile && ty < rows; ++ty)
            for (int tx = b.x0 / tile; tx <= (b.x1 - 1) / tile && tx < cols; ++tx)
                tiles_[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(tx)] = 1;
    size_t open = 0; // rects_[open..] end on the row above
    for (int ty = 0; ty < rows; ++ty) {
        const size_t before = rects_.size();
        for (int tx = 0; tx < cols;) {
            if (!tiles_[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < cols && tiles_[static_cast<size_t>(ty) * static_cast<size_t>(cols) + static_cast<size_t>(end)])
                ++end;
            const int x = tx * tile, w = std::min(width_, end * tile) - x;
            const int y = ty * tile, h = std::min(height_, (ty + 1) * tile) - y;
            bool grown = false;
            for (size_t r = open; r < before && !grown; ++r)
                if (rects_[r].x == x && rects_[r].w == w && rects_[r].y + rects_[r].h == y) {
                    rects_[r].h += h;
                    grown = true;
                }
            if (!grown) rects_.push_back({x, y, w, h});
            tx = end;
        }
        // Rectangles not grown on this row are closed: move the grown ones up to stay open.
        std::vector<SDL_Rect>::iterator mid = std::stable_partition(
            rects_.begin() + static_cast<std::ptrdiff_t>(open), rects_.end(),
            [&](const SDL_Rect& r) { return r.y + r.h != std::min(height_, (ty + 1) * tile); });
        open = static_cast<size_t>(mid - rects_.begin());
    }
    // Each rectangle is a pass over the list (its draws set up again for it):
    // two are drawn as one where the pixels that adds cost less than a pass,
    // and never more than a few passes.
    const double screen = static_cast<double>(width_) * height_;
    auto areaOf = [](const SDL_Rect& r) { return static_cast<double>(r.w) * r.h; };
    for (;;) {
        size_t a = 0, b = 0;
        double least = -1;
        SDL_Rect best{};
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects_[i], &rects_[j], &u);
                // Pixels drawn twice or not at all are counted: the union's rest only.
                const double waste = areaOf(u) - areaOf(rects_[i]) - areaOf(rects_[j]);
                if (least < 0 || waste < least) least = waste, a = i, b = j, best = u;
            }
        if (least < 0 || (least > kMergeWaste * screen && rects_.size() <= kMaxPasses)) break;
        rects_[a] = best;
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b)); // b > a: a stays in place
        // A union may now overlap others: they join it.
        for (size_t k = 0; k < rects_.size(); ++k) {
            if (k == a || !SDL_HasIntersection(&rects_[k], &rects_[a])) continue;
            SDL_UnionRect(&rects_[k], &rects_[a], &rects_[a]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(k));
            if (k < a) --a;
            k = static_cast<size_t>(-1); // from the start again: the union has grown
        }
    }
}

void SdlRenderDevice::DrawFrame(const Color& clear, const DrawList& list, bool wholeAsked) {
    showWhole_ = true;
    if (!changesOnly_ || !OnSurface() || target_) {
        Clear(clear);
        Draw(list);
        drawnRects_.assign(1, IntRect{0, 0, width_, height_});
        return;
    }
    const Color32 c = Color32::From(clear);
    const bool prepared = PrepareList(list);
    if (prepared) {
        ListPieces(list);
    } else {
        pieces_.clear();
        hashes_.clear();
        boxes_.clear();
    }
    const bool whole = wholeNext_.exchange(false) || wholeAsked || !shownValid_ || shownWidth_ != width_ ||
                       shownHeight_ != height_ || !(c == shownClear_);
    double area = 0;
    if (!whole) {
        FindChanges();
        CoverChanges();
        for (const SDL_Rect& r : rects_)
            area += static_cast<double>(r.w) * r.h;
    }
    const bool all = whole || area > kWholeShare * width_ * height_;
    if (all) {
        rects_.assign(1, SDL_Rect{0, 0, width_, height_});
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
        if (prepared) SubmitList(list, nullptr);
    } else {
        bool first = true;
        for (const SDL_Rect& r : rects_) {
            // The clear, in the rectangle only: a rectangle of it, written as it is.
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &r);
            if (prepared) SubmitList(list, &r, first);
            first = false;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    pieces_.swap(shownPieces_);
    hashes_.swap(shownHashes_);
    boxes_.swap(shownBoxes_);
    shownValid_ = true;
    shownClear_ = c;
    shownWidth_ = width_;
    shownHeight_ = height_;
    showWhole_ = false;
    drawnRects_.clear();
    for (const SDL_Rect& r : rects_)
        drawnRects_.push_back({r.x, height_ - (r.y + r.h), r.w, r.h});
}

std::shared_ptr<Texture> SdlRenderDevice::DrawToTexture(const Color& clear, const DrawList& list, int width,
                                                        int height, std::shared_ptr<Texture> spare) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE)) return nullptr;
    // The software renderer blends with routines of the surface's own pixel
    // format, rounding their own way: the picture takes that format.
    SDL_Texture* surface = SDL_GetRenderTarget(renderer_);
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    if (isSoftware()) {
        if (surface)
            SDL_QueryTexture(surface, &format, nullptr, nullptr, nullptr);
        else
            format = SDL_GetWindowPixelFormat(window_);
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGBA32;
    }
    const int w = width > 0 ? width : width_, h = height > 0 ? height : height_;
    SDL_Texture* picture = nullptr;
    if (spare && spare.use_count() == 1 && spare->deviceHeld() && Holds(*spare)) {
        Uint32 spareFormat = 0;
        int sw = 0, sh = 0;
        if (SDL_QueryTexture(spare->native_.texture, &spareFormat, nullptr, &sw, &sh) == 0 &&
            spareFormat == format && sw == w && sh == h) {
            picture = spare->native_.texture;
            spare->native_.texture = nullptr; // now the new picture's
        }
    }
    spare.reset();
    if (!picture) picture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!picture) return nullptr;
    if (SDL_SetRenderTarget(renderer_, picture) != 0) {
        SDL_DestroyTexture(picture);
        return nullptr;
    }
    Clear(clear);
    const int surfaceHeight = height_;
    height_ = h; // the list's y runs up from the picture's bottom edge
    Draw(list);
    height_ = surfaceHeight;
    SDL_SetRenderTarget(renderer_, surface);

    std::weak_ptr<int> life = life_;
    auto read = [this, life, picture, w, h] {
        Image img;
        if (life.expired()) return img; // the renderer and its pictures are gone
        img = Image::Unfilled(w, h);
        if (!ReadPicture(picture, nullptr, img.rgba.data(), w * 4)) return Image{};
        return img;
    };
    // Whatever the list blends, the pixels over an opaque clear stay opaque.
    const bool opaque = Color32::From(clear).a == 255;
    std::shared_ptr<Texture> texture(new Texture(w, h, opaque, std::move(read)));
    texture->native_.texture = picture;
    texture->native_.owner = life_;
    texture->native_.version = texture->version();
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    texture->native_.nearest = true;
    return texture;
}

bool SdlRenderDevice::ReadPicture(SDL_Texture* picture, const SDL_Rect* rect, uint8_t* out, int pitch) {
    SDL_Texture* current = SDL_GetRenderTarget(renderer_);
    SDL_RenderFlush(renderer_);
    const bool ok = SDL_SetRenderTarget(renderer_, picture) == 0 &&
                    SDL_RenderReadPixels(renderer_, rect, SDL_PIXELFORMAT_RGBA32, out, pitch) == 0;
    SDL_SetRenderTarget(renderer_, current);
    if (!ok) Log::Warning(fmt::format("Cannot read back a drawn picture: {}", SdlError()));
    return ok;
}

bool SdlRenderDevice::ReadRows(const Texture& drawn, int y, int rows, Image& into) {
    if (!drawn.deviceHeld() || !Holds(drawn) || into.width != drawn.width() || into.height != drawn.height() ||
        y < 0 || rows <= 0 || rows > drawn.height() - y)
        return false;
    const SDL_Rect band{0, y, into.width, rows};
    return ReadPicture(drawn.native_.texture, &band, into.pixel(0, y), into.width * 4);
}

Image SdlRenderDevice::ReadPixels() {
    Image img(width_, height_);
    SDL_RenderFlush(renderer_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), width_ * 4) != 0)
        throw std::runtime_error("cannot read the screen: " + SdlError());
    return img;
}

void SdlRenderDevice::Present() {
    if (target_ && backend_ == RenderBackend::Window) {
        // The resized surface, scaled to fit the window and centred on black.
        SDL_SetRenderTarget(renderer_, nullptr);
        int ww = 0, wh = 0, tw = 0, th = 0;
        SDL_GetRendererOutputSize(renderer_, &ww, &wh);
        SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
        const double k = std::min(static_cast<double>(ww) / tw, static_cast<double>(wh) / th);
        const int w = static_cast<int>(tw * k), h = static_cast<int>(th * k);
        const SDL_Rect fit{(ww - w) / 2, (wh - h) / 2, w, h};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer_, target_, nullptr, &fit);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, target_);
        return;
    }
    if (keeps_ == Keeps::ShownByCopy && changesOnly_) {
        // The back buffer stays as drawn: only the part drawn is shown, nothing when nothing changed.
        // While the window changes size, frames are swapped whole (the buffer then follows the
        // window) until two in a row are drawn at the size the window has.
        int ww = 0, wh = 0;
        const bool steady = presentedWidth_ == width_ && presentedHeight_ == height_ &&
                            copy_.WindowSize(ww, wh) && ww == width_ && wh == height_;
        presentedWidth_ = width_;
        presentedHeight_ = height_;
        const bool whole = showWhole_;
        showWhole_ = true; // a frame drawn outside DrawFrame is shown whole
        if (steady) {
            if (whole) rects_.assign(1, SDL_Rect{0, 0, width_, height_});
            if (rects_.empty()) return;
            SDL_RenderFlush(renderer_);
            for (const SDL_Rect& r : rects_)
                copy_.Show(r.x, height_ - (r.y + r.h), r.w, r.h);
            return;
        }
        shownValid_ = false; // a swap leaves the back buffer undefined
        if (!whole && rects_.empty()) return; // nothing new to show
    }
    SDL_RenderPresent(renderer_);
    // Nothing throttles an invisible GL surface: without a wait, Mesa queues
    // frame after frame (dozens, over a gigabyte at 1080x1920) whenever its
    // rasteriser threads fall behind. Reading one pixel waits for the frame.
    if (backend_ == RenderBackend::Headless && !isSoftware()) {
        uint32_t px = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    }
}

std::unique_ptr<RenderDevice> RenderDevice::Create(const DisplayOptions& options) {
    if (options.backend == RenderBackend::Null) return CreateNull(options.width, options.height);
    return std::make_unique<SdlRenderDevice>(options);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateNull(int width, int height) {
    return std::make_unique<NullRenderDevice>(width, height);
}

} // namespace engine
