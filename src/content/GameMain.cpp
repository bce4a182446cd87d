#include "content/GameMain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/ContentAssets.h"
#include "content/GameScene.h"
#include "content/art/ArtCatalog.h"
#include "content/art/Gallery.h"
#include "content/sound/Sound.h"
#include "content/sound/Wav.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/ModelAssets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Browser.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/sdk/DeviceBridge.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/PrefsStore.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "presidium: %s\n", message.c_str());
    return 1;
}

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("PRESIDIUM_ASSETS"); env && *env) return env;
    return ModelAssets::DefaultDir();
}

// Writes every picture and sound for a reviewer.
int WriteGalleryTo(const std::filesystem::path& dir) {
    try {
        const int pictures = content::art::WriteGallery(dir, content::art::LoadArtCatalog(AssetsDir()));
        std::filesystem::create_directories(dir / "sound");
        int sounds = 0;
        for (const std::string& name : content::sound::ClipNames()) {
            content::sound::WriteWav((dir / "sound" / (name + ".wav")).string(),
                                     content::sound::Synthesize(name));
            ++sounds;
        }
        std::printf("presidium: wrote %d pictures and %d sounds to %s\n", pictures, sounds,
                    dir.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        return Fail(std::string("gallery: ") + e.what());
    }
}

// Releases what the run opened, in reverse order, on every way out.
struct RunSession {
    ~RunSession() {
        content::ContentAssets::Shutdown();
        engine::Audio::Shutdown();
    }
};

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
    if (!options.galleryDir.empty()) return WriteGalleryTo(options.galleryDir);

    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir()
                                                                  : std::filesystem::path(options.dataDir);
    StoreSession storeSession;
    try {
        IPlayerPrefs::Open(dataDir);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    engine::SetSdkDataFolder(dataDir);
    AppSettings::openUrl = [](const std::string& url) { engine::Browser::OpenURL(url); };
    engine::DeviceBridge::SetDisplaySizeSource([] {
        return std::pair<int, int>{engine::Screen::width(), engine::Screen::height()};
    });

    RunSession runSession;
    engine::Audio::Init({options.mute, options.headless});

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

    const std::filesystem::path assets = AssetsDir();
    try {
        content::ContentAssets::Options content;
        content.assetsDir = assets;
        // Pictures are drawn for the screen at hand, never above the reference size.
        content.artScale = std::clamp(static_cast<double>(device->height()) / 1920.0, 0.5, 1.0);
        content.sound = !options.mute && !options.headless;
        content.music = content.sound;
        content::ContentAssets::Initialize(content);
        ModelAssets::RegisterLoaders(assets);
        RegisterGameContent();
    } catch (const std::exception& e) {
        return Fail(std::string("the game data could not be loaded: ") + e.what());
    }
    SetGameSceneConfig({options.dev, script});

    engine::Application app;
    app.isHeadless = options.headless;
    engine::RenderPass pass(app, *device);
    app.LoadScene(BuildGameScene);

    const int64_t frameLimit = options.secondsGiven
                                   ? static_cast<int64_t>(std::llround(options.seconds * 60.0))
                                   : (options.headless ? 60 : 0);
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
