#include "platform/render/RenderDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace engine {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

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
        if (ec != std::errc() || end != s.data() + s.size() || v <= 0 || v > 16384) throw bad();
        return v;
    };
    return {number(text.substr(0, x)), number(text.substr(x + 1))};
}

RenderDevice::~RenderDevice() = default;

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
    void Clear(const Color& color) override;
    void Draw(const DrawList& list) override;
    void Prepare(const Texture& texture) override { Upload(texture); }
    Image ReadPixels() override;
    void Present() override;
    SDL_Window* window() const override { return window_; }
    SDL_Renderer* renderer() const override { return renderer_; }

  private:
    bool OpenVideo(const char* driver);
    bool OpenRenderer(const DisplayOptions& options, bool openGlWindow, bool software);
    void Close();
    SDL_Texture* Upload(const Texture& texture);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoOpen_ = false;
    // Textures uploaded by this device hold a weak reference to this; once it
    // expires they know the renderer (and their native copies) are gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::vector<SDL_Vertex> scratch_;
};

SdlRenderDevice::SdlRenderDevice(const DisplayOptions& options) {
    backend_ = options.backend;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (options.backend == RenderBackend::Headless) {
        // Offscreen gives OpenGL through EGL; dummy gives only the software
        // renderer. An explicit SDL_VIDEODRIVER is tried first.
        std::vector<std::string> drivers;
        if (const char* env = SDL_getenv("SDL_VIDEODRIVER"); env && *env) drivers.emplace_back(env);
        for (const char* d : {"offscreen", "dummy"})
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
        if (!OpenVideo(nullptr)) throw std::runtime_error("cannot open the video system: " + SdlError());
        const bool ok = (!options.forceSoftware && OpenRenderer(options, false, false)) ||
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
    videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
    RefreshSize();
    Log::Info(fmt::format("Renderer {} on {} ({}x{})", rendererName_, videoDriver_, width_, height_));
}

SdlRenderDevice::~SdlRenderDevice() {
    Close();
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
        if (options.backend == RenderBackend::Headless) {
            flags |= SDL_WINDOW_HIDDEN;
            if (openGlWindow) flags |= SDL_WINDOW_OPENGL;
        } else {
            if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
            if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
            if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // A portrait window taller than the desktop is shrunk, keeping its shape.
            SDL_Rect usable;
            if (!options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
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
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, flags);
        if (!window_) return false;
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
    life_ = std::make_shared<int>(0); // uploaded textures die with the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoOpen_ = false;
}

void SdlRenderDevice::RefreshSize() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pointScale_ = {ww > 0 ? static_cast<float>(pw) / ww : 1.0f, wh > 0 ? static_cast<float>(ph) / wh : 1.0f};
    SetSize(std::max(1, pw), std::max(1, ph));
}

void SdlRenderDevice::Clear(const Color& color) {
    const Color32 c = Color32::From(color);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderDevice::Upload(const Texture& texture) {
    auto& native = const_cast<Texture&>(texture).native_;
    const bool mine = native.texture && !native.owner.expired() && native.owner.lock() == life_;
    if (mine && native.version == texture.version()) return native.texture;
    const Image& img = texture.image();
    if (img.empty()) return nullptr;
    if (mine) {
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
    }
    SDL_UpdateTexture(native.texture, nullptr, img.rgba.data(), img.width * 4);
    native.version = texture.version();
    ++stats_.textureUploads;
    return native.texture;
}

void SdlRenderDevice::Draw(const DrawList& list) {
    const auto& verts = list.vertices();
    if (list.empty()) return;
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
    const int* indices = list.indices().data();
    int clip = -2;
    for (const DrawList::Command& cmd : list.commands()) {
        if (cmd.indexCount <= 0) continue;
        if (cmd.clip != clip) {
            clip = cmd.clip;
            if (clip < 0) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const IntRect& r = list.clips()[static_cast<size_t>(clip)];
                const SDL_Rect sr{r.x, height_ - (r.y + r.height), r.width, r.height};
                SDL_RenderSetClipRect(renderer_, &sr);
            }
        }
        // SDL turns clipping off for an empty rectangle; an empty clip draws nothing.
        if (clip >= 0) {
            const IntRect& r = list.clips()[static_cast<size_t>(clip)];
            if (r.width <= 0 || r.height <= 0) continue;
        }
        SDL_Texture* tex = cmd.texture ? Upload(*cmd.texture) : nullptr;
        if (cmd.texture && !tex) continue;
        const SDL_BlendMode mode = cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : cmd.blend == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND;
        if (tex)
            SDL_SetTextureBlendMode(tex, mode);
        else
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()),
                           indices + cmd.firstIndex, cmd.indexCount);
        ++stats_.drawCalls;
        stats_.triangles += cmd.indexCount / 3;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

Image SdlRenderDevice::ReadPixels() {
    Image img(width_, height_);
    SDL_RenderFlush(renderer_);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), width_ * 4) != 0)
        throw std::runtime_error("cannot read the screen: " + SdlError());
    return img;
}

void SdlRenderDevice::Present() {
    SDL_RenderPresent(renderer_);
}

std::unique_ptr<RenderDevice> RenderDevice::Create(const DisplayOptions& options) {
    if (options.backend == RenderBackend::Null) return CreateNull(options.width, options.height);
    return std::make_unique<SdlRenderDevice>(options);
}

std::unique_ptr<RenderDevice> RenderDevice::CreateNull(int width, int height) {
    return std::make_unique<NullRenderDevice>(width, height);
}

} // namespace engine
