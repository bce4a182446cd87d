/*
 * Shared support for the render tests: getting a headless device, comparing pictures within a
 * tolerance, searching captured logs, and holding temporary files. Functions are inline or
 * templates, so several test sources can include them. A missing device is reported as null and
 * not as a failure, which leaves the decision to skip with the caller.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"

// Opens a headless device, or returns null when this machine has none (tests then skip).
inline std::unique_ptr<engine::RenderDevice> OpenHeadless(int w, int h, bool software = false) {
    engine::DisplayOptions o;
    o.backend = engine::RenderBackend::Headless;
    o.width = w;
    o.height = h;
    o.forceSoftware = software;
    // Silences only the attempt to create the device. Both the normal and the exception path lift
    // it again, or later tests would run with a muted log.
    engine::Log::SetQuiet(true);
    try {
        auto d = engine::RenderDevice::Create(o);
        engine::Log::SetQuiet(false);
        return d;
    } catch (const std::exception&) {
        engine::Log::SetQuiet(false);
        return nullptr;
    }
}

inline ::testing::AssertionResult PixelNear(const engine::Image& img, int x, int y, int r, int g, int b,
                                            int tol) {
    // Must come before the pixel is fetched, so that a wrong coordinate fails the test instead of
    // reading outside the image.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") outside the image";
    const uint8_t* p = img.pixel(x, y);
    // Alpha is not compared. The tolerance is inclusive: with 8, a channel of 120 matches 128 and
    // 119 does not.
    if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2])
           << "), expected (" << r << ", " << g << ", " << b << ") ± " << tol;
}
// A macro, so that a failure is reported at the line of the calling test.
#define EXPECT_PIXEL_NEAR(img, x, y, r, g, b, tol)                                                           \
    EXPECT_TRUE(PixelNear((img), (x), (y), (r), (g), (b), (tol)))

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string; each instance
        // gets a directory of its own.
        std::string tmpl = (std::filesystem::temp_directory_path() / "presidium-render-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// True when a captured line of `level` contains `part`.
inline bool LogMentions(const engine::LogCapture& log, std::string_view part, engine::LogLevel level) {
    for (const auto& e : log.Entries())
        if (e.level == level && e.message.find(part) != std::string::npos) return true;
    return false;
}

// The largest difference of one channel between two pictures (255 when their sizes differ).
inline int WorstDifference(const engine::Image& a, const engine::Image& b) {
    int worst = a.rgba.size() == b.rgba.size() ? 0 : 255;
    // Channels widen to int before the subtraction, so 3 - 10 is -7 and counts as 7. The loop
    // stops at the shorter picture.
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    return worst;
}

// A render pass's frame drawn as it is built: no reduced fill, backdrop or baked pictures.
template <class Pass>
engine::Image DrawnDirectly(Pass& pass, engine::RenderDevice& device) {
    // Kept as a copy of its own while the device draws. Pass is a template parameter, so this
    // header needs no render pass include.
    const engine::DrawList built = pass.BuildFrame();
    device.Clear(pass.clearColor());
    device.Draw(built);
    engine::Image img = device.ReadPixels();
    device.Present();
    return img;
}
