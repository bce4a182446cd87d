/*
 * Carries one run from parsed options to an exit code: it reads the play script, seeds the random
 * generator, then either writes the gallery and leaves, or builds a session, steps it and finishes
 * it. The order matters: a malformed script stops the run before a session is built, and the seed
 * is in place before the session's constructor runs. Exceptions caught along the way go through
 * Fail, which prints the message to stderr and supplies exit code 1.
 */
#include "content/GameMain.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/GameSession.h"
#include "content/art/ArtCatalog.h"
#include "content/art/Gallery.h"
#include "content/sound/Sound.h"
#include "content/sound/Wav.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/RenderPass.h"
#include "platform/render/ScreenCapture.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "presidium: %s\n", message.c_str());
    return 1;
}

// Writes every picture and sound for a reviewer.
int WriteGalleryTo(const std::filesystem::path& dir) {
    // Whatever is thrown midway ends as exit code 1; files written by then stay, since nothing
    // here removes them.
    try {
        const int pictures = content::art::WriteGallery(dir, content::art::LoadArtCatalog(GameAssetsDir()));
        // An existing folder is no error for create_directories, so a repeated run into the same
        // place gets past this step.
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

} // namespace

int RunGame(const GameOptions& options) {
    engine::Log::SetVerbose(options.verbose);

    GameSession::Extra extra;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) return Fail("cannot read the script '" + options.scriptFile + "'");
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            extra.script = ParseScript(ss.str());
        } catch (const ScriptError& e) {
            return Fail(options.scriptFile + ": " + e.what());
        }
    }
    // The seed is an optional, so --seed 0 counts as given; without the option the generator is
    // left alone.
    if (options.seed) engine::Random::InitState(*options.seed);
    if (!options.galleryDir.empty()) return WriteGalleryTo(options.galleryDir);

    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options, std::move(extra));
    } catch (const GameStartError& e) {
        return Fail(e.what());
    }
    engine::Application& app = session->app();

    // Headless runs a fixed number of 1/60 s frames (one second unless told);
    // a window runs in real time until closed, or for the seconds asked.
    const int64_t frameLimit = options.secondsGiven
                                   ? static_cast<int64_t>(std::llround(options.seconds * 60.0))
                                   : (options.headless ? 60 : 0);
    if (options.headless) {
        for (int64_t f = 0; !app.hasQuit() && f < frameLimit; ++f) {
            // The capture is requested ahead of the last step, just as it is requested ahead of
            // Render further down. With the headless default of 60 frames that is f == 59.
            if (f == frameLimit - 1 && !options.screenshotFile.empty())
                engine::ScreenCapture::CaptureScreenshot(options.screenshotFile);
            session->Step(1.0f / 60.0f);
        }
    } else if (frameLimit > 0) {
        engine::FramePacer pacer;
        for (int64_t f = 0; !app.hasQuit() && f < frameLimit; ++f) {
            if (f == frameLimit - 1 && !options.screenshotFile.empty())
                engine::ScreenCapture::CaptureScreenshot(options.screenshotFile);
            session->Step(pacer.BeginFrame());
            pacer.EndFrame();
        }
    } else {
        engine::FrameLoop::RunRealTime(app);
    }
    // A run that ended early (quit from a script) still leaves its last frame.
    if (!options.screenshotFile.empty() && !std::filesystem::exists(options.screenshotFile)) {
        engine::ScreenCapture::CaptureScreenshot(options.screenshotFile);
        session->pass().Render();
    }
    // Reached however the loop ended, so a quit from a script also gets its Finish; a failure
    // there turns the exit code to 1.
    try {
        session->Finish();
    } catch (const std::exception& e) {
        return Fail(std::string("could not save: ") + e.what());
    }
    return 0;
}
