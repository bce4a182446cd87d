#include "content/GameMain.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GameScene.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/PrefsStore.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "presidium: %s\n", message.c_str());
    return 1;
}

// Closes the store on every way out, so the folder lock is released.
struct StoreSession {
    ~StoreSession() {
        if (IPlayerPrefs::IsOpen()) {
            try {
                IPlayerPrefs::Save();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "presidium: could not save: %s\n", e.what());
            }
            IPlayerPrefs::Close();
        }
    }
};

} // namespace

int RunGame(const GameOptions& options) {
    engine::Log::SetVerbose(options.verbose);

    std::vector<ScriptAction> script;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) return Fail("cannot read the script '" + options.scriptFile + "'");
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            script = ParseScript(ss.str());
        } catch (const ScriptError& e) {
            return Fail(options.scriptFile + ": " + e.what());
        }
    }
    if (options.seed) engine::Random::InitState(*options.seed);

    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir() : std::filesystem::path(options.dataDir);
    StoreSession storeSession;
    try {
        IPlayerPrefs::Open(dataDir);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    engine::DisplayOptions display;
    display.backend = options.headless ? engine::RenderBackend::Headless : engine::RenderBackend::Window;
    display.width = options.width;
    display.height = options.height;
    display.fullscreen = options.fullscreen;
    std::unique_ptr<engine::RenderDevice> device;
    try {
        device = engine::RenderDevice::Create(display);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    engine::Application app;
    app.isHeadless = options.headless;
    engine::RenderPass pass(app, *device);
    app.LoadScene(BuildGameScene);

    const int64_t frameLimit =
        options.secondsGiven ? static_cast<int64_t>(std::llround(options.seconds * 60.0)) : (options.headless ? 60 : 0);
    if (options.headless) {
        for (int64_t f = 0; !app.hasQuit() && f < frameLimit; ++f) {
            if (f == frameLimit - 1 && !options.screenshotFile.empty())
                engine::ScreenCapture::CaptureScreenshot(options.screenshotFile);
            app.Step(1.0f / 60.0f);
        }
    } else if (frameLimit > 0) {
        engine::FramePacer pacer;
        for (int64_t f = 0; !app.hasQuit() && f < frameLimit; ++f) {
            if (f == frameLimit - 1 && !options.screenshotFile.empty())
                engine::ScreenCapture::CaptureScreenshot(options.screenshotFile);
            app.Step(pacer.BeginFrame());
            pacer.EndFrame();
        }
    } else {
        engine::FrameLoop::RunRealTime(app);
    }
    if (!options.screenshotFile.empty() && !engine::ScreenCapture::pending() &&
        !std::filesystem::exists(options.screenshotFile)) {
        engine::ScreenCapture::CaptureScreenshot(options.screenshotFile);
        pass.Render();
    }
    app.Shutdown();
    return 0;
}
