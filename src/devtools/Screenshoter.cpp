/*
 * Walks a list of resolutions in a routine, resizing the screen, laying it out again and capturing
 * a picture for each. Shot checks the folder and starts Series, which saves the time scale and
 * screen size before changing them. Finish puts them back and is reached from the routine's end or
 * from OnDisable, with running_ making sure a series is closed only once.
 */
#include "devtools/Screenshoter.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "board/ScreenFollower.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "ui/ReScaleCanvas.h"

// These entries use the three-argument constructor, so their dp sizes equal their pixel sizes.
const std::vector<Screenshoter::Resolution> Screenshoter::DefaultResolutions = {
    {"iPhone 4", 640, 960},        {"iPhone 5", 640, 1136},
    {"iPhone 6", 750, 1334},       {"iPhone 8+", 1242, 2208},
    {"iPhone X", 1125, 2436},      {"iPhone Xs Max", 1242, 2688},
    {"iPhone XR ", 828, 1792},     {"HD", 1080, 1920},
    {"iPad Retina", 1536, 2048},   {"iPad Pro 10.5", 1668, 2224},
    {"iPad Pro 12.9", 2048, 2732},
};

std::string Screenshoter::Resolution::ToString() const {
    return fmt::format("[{0} ({1}x{2}) ({3}dp x {4}dp)]", name, width, height, widthDp, heightDp);
}

// The stamp counts whole seconds, so two captures with one prefix in the same second get the same
// name. It takes 17 characters, such as "2024-01-31 120000", well within the buffer.
std::string Screenshoter::FileName(const std::string& namePrefix, const std::tm& local) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", &local);
    return namePrefix + " Screenshot " + stamp + ".png";
}

void Screenshoter::Start() {
    // Refills a list that was emptied before Start; one emptied later gives a series with no
    // pictures.
    if (resolutions.empty()) resolutions = DefaultResolutions;
}

void Screenshoter::Shot() {
    if (path.empty()) {
        engine::Log::Error("Select Path ");
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) std::filesystem::create_directories(path, ec);
    // The error_code overloads report failure without throwing, so this second look decides: it
    // catches both a failed creation and a path that names an ordinary file.
    if (!std::filesystem::is_directory(path, ec)) {
        engine::Log::Error("Invalid Path ");
        return;
    }
    // A second series would take the first one's paused time as the one to restore.
    if (running_) {
        engine::Log::Warning("A screenshot series is already running");
        return;
    }
    // A disabled component has no coming OnDisable to undo the pause if the series were cut short.
    if (!isActiveAndEnabled()) return;
    StartRoutine(Series());
}

void Screenshoter::Capture(const std::string& namePrefix) {
    const std::time_t t =
        std::chrono::system_clock::to_time_t(now ? now() : std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    const std::string file = (std::filesystem::path(path) / FileName(namePrefix, local)).string();
    // Said once the file is really there; a failed write is logged by the capture itself.
    engine::ScreenCapture::CaptureScreenshot(file, [](bool ok, const std::string& written) {
        if (ok) engine::Log::Info("Screenshot saved to " + written);
    });
}

void Screenshoter::DoCapture(const Resolution& resolution) {
    engine::Log::Info(fmt::format("Capture {0}", resolution.name));
    Capture(resolution.name);
}

void Screenshoter::LayOutScreen(bool resized) {
    ScreenFollower::FitWorld(resized);
    if (auto* rescale = engine::Scene::Active().FindFirstObjectOfType<ReScaleCanvas>()) rescale->ReScale();
}

engine::Routine Screenshoter::Series() {
    // The current time scale has to be read before the pause below, or Finish would restore 0 and
    // leave the game stopped.
    running_ = true;
    timeScale_ = engine::Time::timeScale();
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    if (pauseOnShoot) engine::Time::SetTimeScale(0);
    // A copy: the list may be edited while the series runs.
    const std::vector<Resolution> entries = resolutions;
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i) {
        const Resolution& entry = entries[static_cast<size_t>(i)];
        engine::Log::Info(fmt::format("Capture {0}/{1} {2}", i + 1, count, entry.name));
        co_await engine::NextFrame{};
        // With no resizer the condition is false, yet the layout is still applied for the current
        // size.
        LayOutScreen(resizeScreen && resizeScreen(entry.width, entry.height));
        // Gives the new size and layout two frames to take effect before the picture is taken.
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        Capture(entry.name);
        // Must be real time: with the time scale at 0 a wait in game time would not end. It also
        // keeps the next resize clear of this capture, which happens at the end of the frame.
        co_await engine::RealSeconds{0.5};
    }
    Finish(true);
}

void Screenshoter::Finish(bool restoreScreen) {
    // OnDisable comes here even when no series is running; without this check it would overwrite
    // the current time scale with an old saved one.
    if (!running_) return;
    running_ = false;
    if (restoreScreen && resizeScreen &&
        (engine::Screen::width() != screenWidth_ || engine::Screen::height() != screenHeight_)) {
        LayOutScreen(resizeScreen(screenWidth_, screenHeight_));
    }
    engine::Time::SetTimeScale(timeScale_);
}

void Screenshoter::OnDisable() {
    // A series cut short (the object switched off or destroyed) must not leave
    // the game paused; the scene may be going away, so the screen is left as it is.
    Finish(false);
}
