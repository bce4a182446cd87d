#include "content/GameSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "content/ContentAssets.h"
#include "content/DesktopWindow.h"
#include "content/GameScene.h"
#include "devtools/DevTools.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/PlayerOptions.h"
#include "foundation/Settings.h"
#include "model/ModelAssets.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/Heap.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Threads.h"
#include "platform/input/Input.h"
#include "platform/render/Browser.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Text.h"
#include "platform/sdk/DeviceBridge.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StoreBackup.h"
#include "ui/MonoFrame.h"

namespace {
constexpr std::size_t kTextBudgetAtReference = std::size_t{8} << 20;
constexpr std::size_t kOwnMappingFrom = std::size_t{256} << 10;

// Pictures are drawn for the screen at hand, never above the reference size.
double ArtScaleFor(int screenHeight) {
    return std::clamp(static_cast<double>(screenHeight) / 1920.0, 0.5, 1.0);
}
} // namespace

std::filesystem::path GameAssetsDir() {
    if (const char* env = std::getenv("PRESIDIUM_ASSETS"); env && *env) return env;
    return ModelAssets::DefaultDir();
}

struct GameSession::Impl {
    // First, so that it is current for everything the run builds; it goes once
    // the scene has (see the destructor).
    std::unique_ptr<GameServices> services = std::make_unique<GameServices>();
    bool audioOpen = false;
    bool finished = false;
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::RenderPass> pass;

    // The backup of the store being made on a worker, and when the next is due.
    std::future<std::string> backup;
    std::chrono::steady_clock::time_point nextBackup;
    std::chrono::steady_clock::duration backupEvery{};

    // Copies the committed store into the backups on a worker thread (the copy
    // of a small file, but the disk may be slow); an empty store has nothing to keep.
    void StartBackup() {
        nextBackup = std::chrono::steady_clock::now() + backupEvery;
        if (!IPlayerPrefs::IsOpen() || IPlayerPrefs::Store().Count() == 0) return;
        const std::filesystem::path file = IPlayerPrefs::Store().FilePath();
        if (file.empty()) return;
        const std::filesystem::path dir = IPlayerPrefs::Store().DataDir();
        try {
            backup = std::async(engine::BackgroundLaunch(), [dir, file]() -> std::string {
                try {
                    // A backup must never take the room the next save needs.
                    std::error_code ec;
                    const auto space = std::filesystem::space(dir, ec);
                    const auto size = std::filesystem::file_size(file, ec);
                    if (!ec && space.available < 2 * size + (std::uintmax_t{1} << 20))
                        return "no backup of the saved game was made: the disk is nearly full";
                    engine::backups::Write(dir, file, std::chrono::system_clock::now());
                    return {};
                } catch (const std::exception& e) {
                    return std::string("no backup of the saved game was made: ") + e.what();
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the next one is tried when due.
        }
    }

    // Logs how the last backup went once it is done (where no thread can be
    // had, it is made here); starts the next when due.
    void PollBackup(bool wait) {
        if (backup.valid() &&
            (wait || backup.wait_for(std::chrono::seconds(0)) != std::future_status::timeout)) {
            const std::string problem = backup.get();
            if (!problem.empty()) engine::Log::Warning(problem);
        }
        if (!wait && !backup.valid() && std::chrono::steady_clock::now() >= nextBackup) StartBackup();
    }

    ~Impl() {
        if (backup.valid()) backup.wait();
        // Reverse order of opening; the scene goes before what it uses.
        pass.reset();
        app.reset();
        // The engine's templates and assets were made from this run's content: they go before it
        // (the rest of the engine's state goes with the run context, after everything here).
        engine::Resources::Clear();
        // The game's state of this run, in reverse order of making: the templates, the content
        // (before the device and the sound it draws and plays with), the store last, saved.
        services.reset();
        device.reset();
        if (audioOpen) engine::Audio::Shutdown();
    }
};

GameSession::ReturnFreeHeap::~ReturnFreeHeap() {
    // The worker threads' arenas keep theirs otherwise.
    engine::ReturnFreeHeap();
}

namespace {
// A store the game refuses to open is what the backups are for: the refusal
// says how to get one back (a restore keeps the refused file aside).
std::string BackupsHint(const engine::StoreError& e, const GameOptions& options) {
#if defined(__EMSCRIPTEN__)
    (void)e;
    (void)options;
    return {};
#else
    if (e.kind() != engine::StoreError::Kind::Damaged && e.kind() != engine::StoreError::Kind::Foreign)
        return {};
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir()
                                                                  : std::filesystem::path(options.dataDir);
    const std::size_t n = engine::backups::List(dataDir).size();
    if (n == 0) return {};
    std::string dir = options.dataDir;
    const bool plain = std::all_of(dir.begin(), dir.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("/._~+-=,:@").find(c) != std::string_view::npos;
    });
    if (!plain) dir = "'" + dir + "'"; // as a shell would take it (a quote inside stays as it is)
    return fmt::format(
        " {} of the saved game {} kept: presidium{} --backups lists {}, and --restore NAME brings "
        "{} back (keeping this file aside).",
        n == 1 ? "A backup" : fmt::format("{} backups", n), n == 1 ? "is" : "are",
        dir.empty() ? "" : " --data-dir " + dir, n == 1 ? "it" : "them", n == 1 ? "it" : "one");
#endif
}
} // namespace

GameSession::GameSession(const GameOptions& options, Extra extra) : impl_(std::make_unique<Impl>()) {
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::PrefsStore::DefaultDataDir()
                                                                  : std::filesystem::path(options.dataDir);
    try {
        IPlayerPrefs::Open(dataDir);
    } catch (const engine::StoreError& e) {
        throw GameStartError(e.what() + BackupsHint(e, options));
    } catch (const std::exception& e) {
        throw GameStartError(e.what());
    }
    impl_->backupEvery = extra.backupEvery;
    engine::ParticleSystem::suppressed = &PlayerOptions::ReducedMotion;
    impl_->StartBackup();

    engine::SetSdkDataFolder(dataDir);
    AppSettings::openUrl() = [](const std::string& url) { engine::Browser::OpenURL(url); };
    engine::DeviceBridge::SetDisplaySizeSource([] {
        return std::pair<int, int>{engine::Screen::width(), engine::Screen::height()};
    });

    engine::Audio::Init({options.mute, options.headless});
    impl_->audioOpen = true;

    engine::DisplayOptions display;
    display.backend = options.headless ? engine::RenderBackend::Headless : engine::RenderBackend::Window;
    display.width = options.width;
    display.height = options.height;
    display.fullscreen = options.fullscreen;
    // A size on the command line wins over the window kept from the last run.
    if (!extra.nullDevice && !options.headless && !options.sizeGiven) display.restore = DesktopWindow::Stored();
    // The pictures the last start read come in from the disk while the screen
    // opens, the longest step of a start, for the height it is likely to open
    // at (a window may open at another: that reading is then let go).
    const int likelyHeight = display.restore && !display.restore->fullscreen && !display.fullscreen
                                 ? display.restore->height
                                 : options.height;
    const std::filesystem::path assets = GameAssetsDir();
    std::shared_ptr<content::ContentAssets::ReadingAhead> readingAhead;
    if (!extra.nullDevice)
        readingAhead = content::ContentAssets::ReadAhead(assets, ArtScaleFor(likelyHeight), extra.pictureCacheDir);

    try {
        if (extra.nullDevice)
            impl_->device = engine::RenderDevice::CreateNull(options.width, options.height);
        else
            impl_->device = engine::RenderDevice::Create(display);
    } catch (const std::exception& e) {
        throw GameStartError(e.what());
    }

    // Pictures have mappings of their own (PixelAllocator). Other blocks from
    // 256 KB up get one too: the allocator would otherwise raise its mapping
    // threshold with every large block freed (up to 32 MB) until they all sit in
    // the heap, whose holes resident memory keeps. Not lower: a frame's
    // short-lived mid-sized buffers would then fault their pages in every frame.
    engine::MapBlocksFrom(kOwnMappingFrom);
    try {
        content::ContentAssets::Options content;
        content.assetsDir = assets;
        content.artScale = ArtScaleFor(impl_->device->height());
        content.readingAhead = std::move(readingAhead);
        content.sound = extra.sound || (!options.mute && !options.headless);
        content.music = !options.mute && !options.headless;
        content.redrawInBackground = !options.headless || extra.redrawInBackground;
        content.pictureCacheDir = extra.pictureCacheDir;
        content::ContentAssets::Initialize(content);
        // A popup's pictures drawn on workers are in before its panel grows.
        if (content.redrawInBackground)
            MonoFrame::SetOpeningWait([] { return content::ContentAssets::PendingRedraws() > 0; });
        // Strings no label shows any more are kept within a budget scaled like the pictures:
        // the engine's default suits a desktop, and a long session shows ever new coin amounts.
        engine::TextCache::Instance().SetBudget(static_cast<std::size_t>(
            std::llround(static_cast<double>(kTextBudgetAtReference) * content.artScale * content.artScale)));
        ModelAssets::RegisterLoaders(assets);
        RegisterGameContent();
    } catch (const std::exception& e) {
        throw GameStartError(std::string("the game data could not be loaded: ") + e.what());
    }
    SetGameSceneConfig(
        {options.dev, std::move(extra.script), DevTools::ScreenshotsDir(options.screenshotsDir, dataDir)});

    impl_->app = std::make_unique<engine::Application>();
    impl_->app->isHeadless = options.headless || extra.nullDevice;
    // The start is the first frame: what later screens draw stays off the disk.
    const auto startUp = std::make_shared<engine::Application::HookId>();
    *startUp = impl_->app->AddHook(engine::Application::Phase::EndOfFrame, [app = impl_->app.get(), startUp] {
        content::ContentAssets::EndStartUp();
        app->RemoveHook(*startUp);
    });
    impl_->pass = std::make_unique<engine::RenderPass>(*impl_->app, *impl_->device);
    if (options.headless || extra.nullDevice) impl_->pass->SetDrawOnlyWhenCapturing(true);
    // Where pictures are drawn in the background (a window), so are the rasteriser's kinds of drawing.
    impl_->pass->SetPrepareDrawKinds(!options.headless || extra.redrawInBackground);
    engine::Input::Reset();
    impl_->app->LoadScene(BuildGameScene);
}

GameSession::~GameSession() {
    try {
        Finish();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the game did not end cleanly: ") + e.what());
    }
}

engine::Application& GameSession::app() {
    return *impl_->app;
}
engine::RenderDevice& GameSession::device() {
    return *impl_->device;
}
engine::RenderPass& GameSession::pass() {
    return *impl_->pass;
}

void GameSession::Step(float dt) {
    if (impl_->finished) return;
    impl_->app->Step(dt);
    impl_->PollBackup(false);
}

void GameSession::WaitForBackup() {
    impl_->PollBackup(true);
}

void GameSession::StepSeconds(double seconds) {
    const auto frames = static_cast<long long>(seconds * 60.0 + 0.5);
    for (long long i = 0; i < frames && !hasQuit(); ++i)
        Step(1.0f / 60.0f);
}

bool GameSession::hasQuit() const {
    return impl_->finished || impl_->app->hasQuit();
}

void GameSession::Finish() {
    if (impl_->finished) return;
    impl_->finished = true;
    impl_->PollBackup(true);
    impl_->app->Shutdown();
    if (IPlayerPrefs::IsOpen()) IPlayerPrefs::Save();
}

void GameSession::FinishAndClose() {
    Finish();
    content::ContentAssets::FlushDiskCache();
    if (IPlayerPrefs::IsOpen()) IPlayerPrefs::Close();
}
