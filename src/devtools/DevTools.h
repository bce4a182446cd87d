#pragma once
#include <filesystem>
#include <string>

#include "devtools/FPSDisplay.h"
#include "devtools/Screenshoter.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"

// The developer keys of a --dev run: F12 saves the screenshot series, F3
// shows or hides the frame time, F9 opens the table sample screen.
class DevTools : public engine::Copyable<DevTools> {
  public:
    static constexpr engine::KeyCode ShotKey = engine::KeyCode::F12;
    static constexpr engine::KeyCode FrameTimeKey = engine::KeyCode::F3;
    static constexpr engine::KeyCode SampleKey = engine::KeyCode::F9;

    engine::Ref<Screenshoter> screenshoter;
    engine::Ref<FPSDisplay> fpsDisplay;

    // Puts a "DevTools" object in the scene: the screenshot series writing to
    // `screenshotsDir` (resizing the screen with `resize` when given, e.g.
    // engine::Screen::SetResolution for pictures of each device's own size;
    // without it every picture has the current screen's size), the
    // frame-time display (hidden until F3) and the keys.
    static DevTools* Install(engine::Scene& scene, const std::filesystem::path& screenshotsDir,
                             Screenshoter::Resizer resize = {});
    // The series' folder: the one asked for, else "screenshots" in the data folder.
    static std::filesystem::path ScreenshotsDir(const std::string& asked,
                                                const std::filesystem::path& dataDir);

    // Opens the table sample screen on the popup stack (once).
    static void OpenSample();

  protected:
    void Update() override;
};
