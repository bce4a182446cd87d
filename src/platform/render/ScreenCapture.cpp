/*
 * Queues screenshot requests and turns them into PNG files once a frame has been drawn.
 * CaptureScreenshot only records a path and a callback; WritePending later reads the device's
 * pixels once and passes that one image to SavePng for each request. The queue lives in the render
 * state, and SDL_image is loaded at run time on first use.
 */
#include "platform/render/ScreenCapture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SharedLibrary.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderState.h"

namespace engine {
namespace {

using Request = RenderState::CaptureRequest;

std::vector<Request>& Requests() {
    return RuntimeParts::render().captures;
}

// The picture files' library, opened with the first screenshot: it links the
// decoders of every format it reads, which a run that saves no picture never
// needs to map. Throws std::runtime_error when it cannot be had.
struct ImageFunctions {
    LATE_FUNCTION(IMG_SavePNG)
    LATE_FUNCTION(IMG_Load)
};

// The static is set once, on the first call. If the library or a function cannot be had, the
// exception leaves it unset, so the next call tries again.
const ImageFunctions& Images() {
    static const ImageFunctions functions = [] {
        const SharedLibrary library("libSDL2_image-2.0.so.0");
        ImageFunctions f;
        LATE_BIND(f, library, IMG_SavePNG)
        LATE_BIND(f, library, IMG_Load)
        return f;
    }();
    return functions;
}

} // namespace

void ScreenCapture::CaptureScreenshot(const std::string& path, Done done) {
    Requests().push_back({path, std::move(done)});
}

bool ScreenCapture::pending() {
    return !Requests().empty();
}

void ScreenCapture::DiscardPending() {
    Requests().clear();
}

void ScreenCapture::WritePending(RenderDevice& device) {
    if (Requests().empty()) return;
    // The queue is emptied before any callback runs. A callback may ask for another screenshot,
    // which then waits for the next WritePending instead of growing the vector being walked here.
    auto requests = std::move(Requests());
    Requests().clear();
    Image frame;
    bool haveFrame = false;
    try {
        frame = device.ReadPixels();
        // A screenshot is opaque, whatever the surface kept in its alpha channel.
        for (size_t i = 3; i < frame.rgba.size(); i += 4)
            frame.rgba[i] = 255;
        haveFrame = true;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Cannot capture the screen: {}", e.what()));
    }
    // When the read failed, haveFrame is false and nothing is written, but each callback still
    // runs and receives false, so a caller waiting for an answer gets one.
    for (auto& r : requests) {
        const bool ok = haveFrame && SavePng(frame, r.path);
        if (r.done) r.done(ok, r.path);
    }
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.empty()) {
        Log::Error(fmt::format("Cannot save {}: the picture is empty", path));
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // SDL takes a non-const pointer, hence the cast.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(fmt::format("Cannot save {}: {}", path, SDL_GetError()));
        return false;
    }
    // Written next to the target and renamed over it, so a failed write never
    // leaves half a file in place of a good one.
    const std::string temp = path + ".part";
    bool written = false;
    std::string err;
    // Loading the library can throw. Catching it here lets the surface be freed and the failure be
    // reported as false, as for a failed write.
    try {
        written = Images().IMG_SavePNG(s, temp.c_str()) == 0;
        if (!written) err = IMG_GetError();
    } catch (const std::exception& e) {
        err = e.what();
    }
    SDL_FreeSurface(s);
    if (!written) {
        std::remove(temp.c_str());
        Log::Error(fmt::format("Cannot save {}: {}", path, err.empty() ? "write failed" : err));
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        Log::Error(fmt::format("Cannot save {}: {}", path, ec.message()));
        return false;
    }
    return true;
}

Image LoadPng(const std::string& path) {
    SDL_Surface* s = Images().IMG_Load(path.c_str());
    if (!s) throw std::runtime_error(fmt::format("cannot read the picture {}: {}", path, IMG_GetError()));
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) throw std::runtime_error(fmt::format("cannot read the picture {}: {}", path, SDL_GetError()));
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the image's
    // rows are written at their own addresses.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

} // namespace engine
