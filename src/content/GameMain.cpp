#include "content/GameMain.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include <unistd.h>

#include <fmt/format.h>

#include "content/GameSession.h"
#include "content/SaveCommands.h"
#include "content/art/ArtCatalog.h"
#include "content/art/Gallery.h"
#include "content/sound/Sound.h"
#include "content/sound/Wav.h"
#include "devtools/FrameBench.h"
#include "platform/core/Application.h"
#include "platform/core/Exit.h"
#include "platform/core/Log.h"
#include "platform/core/QuitSignals.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Random.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/MessageBox.h"
#include "platform/storage/PictureCache.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/ScreenCapture.h"
#include "platform/storage/PrefsStore.h"

namespace {

int Fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "presidium: %s\n", engine::PrintableText(message).c_str());
    return status;
}

// A screenshot asked for into a folder that cannot take it is refused before
// the run, not found out at its end.
std::string ScreenshotProblem(const std::string& file) {
    const std::filesystem::path path(file);
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return fmt::format("--screenshot: '{}' is a folder, not a file", file);
    // The picture is renamed into place: what stands there is replaced, not written through.
    const std::filesystem::file_status there = std::filesystem::symlink_status(path, ec);
    if (std::filesystem::exists(there) && !std::filesystem::is_regular_file(there))
        return fmt::format("--screenshot: '{}' is not a plain file (a device, a pipe or a link is not replaced)",
                           file);
    if (!std::filesystem::is_directory(dir, ec))
        return fmt::format("--screenshot: the folder '{}' does not exist", dir.string());
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        return fmt::format("--screenshot: the folder '{}' cannot be written ({})", dir.string(), std::strerror(errno));
    return {};
}

// Writes every picture and sound for a reviewer.
int WriteGalleryTo(const std::filesystem::path& dir) {
    try {
        const int pictures = content::art::WriteGallery(dir, content::art::LoadArtCatalog(GameAssetsDir()));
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
        const std::string what = e.what();
        return Fail(what.starts_with("gallery: ") ? what : "gallery: " + what);
    }
}

// The saved-game tools: they need the data folder and nothing of the game.
int RunSaveTool(const GameOptions& options) {
    std::filesystem::path dataDir;
    try {
        dataDir = options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir() : std::filesystem::path(options.dataDir);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (options.listBackups) return save_commands::ListBackups(dataDir, stdout, stderr);
    if (!options.restoreName.empty()) return save_commands::Restore(dataDir, options.restoreName, stdout, stderr);
    if (!options.exportFile.empty()) return save_commands::Export(dataDir, options.exportFile, stdout, stderr);
    return save_commands::Import(dataDir, options.importFile, stdout, stderr);
}

} // namespace

int RunGame(const GameOptions& options, GameExit exit) {
    engine::Log::SetVerbose(options.verbose);
    if (options.SaveTool()) return RunSaveTool(options);

    GameSession::Extra extra;
    extra.pictureCacheDir = engine::PictureCache::DefaultDir();
    if (!options.screenshotFile.empty())
        if (const std::string problem = ScreenshotProblem(options.screenshotFile); !problem.empty())
            return Fail(problem, 2);
    if (!options.scriptFile.empty()) {
        std::string text;
        try {
            text = ReadScriptFile(options.scriptFile);
        } catch (const OptionsError& e) {
            return Fail(e.what(), 2);
        }
        try {
            extra.script = ParseScript(text);
        } catch (const ScriptError& e) {
            return Fail(options.scriptFile + ": " + e.what());
        }
        // The developer hooks change the saved game: only a developer run takes them.
        for (const ScriptAction& action : extra.script)
            if (action.kind == ScriptAction::Kind::Dev && !options.dev)
                return Fail(fmt::format("{}: line {}: dev actions need --dev", options.scriptFile, action.line));
    }
    if (options.seed) engine::Random::InitState(*options.seed);
    if (!options.galleryDir.empty()) return WriteGalleryTo(options.galleryDir);
    // Nothing is opened, the store least of all, for a window no one can see.
    if (!options.headless && !engine::RenderDevice::CanShowWindow()) {
        std::fputs("presidium: no display to open a window on: run it on a desktop, or use --headless\n", stderr);
        return 2;
    }

    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options, std::move(extra));
    } catch (const GameStartError& e) {
        // Started from a desktop launcher, a windowed game has no terminal to tell.
        if (!options.headless) engine::ShowErrorBox("Presidium cannot start", e.what());
        return Fail(e.what());
    }
    engine::Application& app = session->app();
    // After the devices are open: SDL puts handlers of its own in place.
    engine::QuitSignals::Install();
    // Whether the screenshot was taken: a picture that could not be written fails the run (reported once).
    std::optional<bool> shot;
    const auto noteShot = [&shot](bool ok, const std::string&) { shot = ok; };

    // Headless runs a fixed number of 1/60 s frames (one second unless told);
    // a window runs in real time until closed, or for the seconds asked.
    const int64_t frameLimit = options.secondsGiven
                                   ? static_cast<int64_t>(std::llround(options.seconds * 60.0))
                                   : (options.headless ? 60 : 0);
    if (options.headless) {
        for (int64_t f = 0; !app.hasQuit() && f < frameLimit; ++f) {
            if (f == frameLimit - 1 && !options.screenshotFile.empty())
                engine::ScreenCapture::CaptureScreenshot(options.screenshotFile, noteShot);
            session->Step(1.0f / 60.0f);
        }
    } else if (frameLimit > 0) {
        engine::FramePacer pacer;
        for (int64_t f = 0; !app.hasQuit() && f < frameLimit; ++f) {
            if (f == frameLimit - 1 && !options.screenshotFile.empty())
                engine::ScreenCapture::CaptureScreenshot(options.screenshotFile, noteShot);
            session->Step(pacer.BeginFrame());
            pacer.EndFrame();
        }
    } else {
        if (options.frameBench > 0) FrameBench::Install(app, session->device(), options.frameBench);
        engine::FrameLoop::RunRealTime(app);
    }
    // A run that ended early (quit from a script) still leaves its last frame.
    if (!options.screenshotFile.empty() && !shot) {
        engine::ScreenCapture::CaptureScreenshot(options.screenshotFile, noteShot);
        session->pass().Render();
    }
#ifdef __EMSCRIPTEN__
    exit = GameExit::TearDown;
#endif
    try {
        if (exit == GameExit::Quick)
            session->FinishAndClose();
        else
            session->Finish();
    } catch (const std::exception& e) {
        return Fail(std::string("could not save: ") + e.what());
    }
    const int status = shot.value_or(true) ? 0 : 1;
    // Freeing a run's pictures, scene and renderer one by one took longer than
    // the first frame of a warm start; the system takes them back at once.
    if (exit == GameExit::Quick) engine::ExitNow(status);
    return status;
}
