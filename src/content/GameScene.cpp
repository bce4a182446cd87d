#include "content/GameScene.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "board/BoardLayers.h"
#include "board/CameraController.h"
#include "board/Game.h"
#include "board/PlayerController.h"
#include "board/PlayerManager.h"
#include "board/ScreenFollower.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "board/Test.h"
#include "board/effects/EffectMerch.h"
#include "content/ContentAssets.h"
#include "foundation/GameServices.h"
#include "content/DesktopWindow.h"
#include "content/ScriptPlayer.h"
#include "content/art/ArtLibrary.h"
#include "content/sound/Sound.h"
#include "content/templates/AlbumTemplates.h"
#include "content/templates/BoardTemplates.h"
#include "content/templates/ConsentTemplates.h"
#include "content/templates/DailyTemplates.h"
#include "content/templates/DevTemplates.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/PresidentPrefabs.h"
#include "content/templates/RateTemplates.h"
#include "content/templates/SettingsTemplates.h"
#include "content/templates/TransferTemplates.h"
#include "content/templates/TutorialTemplates.h"
#include "content/templates/UiKit.h"
#include "devtools/DevTools.h"
#include "foundation/GameManager.h"
#include "foundation/MainThreadDispatcher.h"
#include "model/GameData.h"
#include "model/IArray.h"
#include "model/Square.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Heap.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Threads.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Text.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackKey.h"
#include "screens/HudNames.h"
#include "screens/StatisticsTracker.h"
#include "screens/UIManager.h"
#include "services/GameFacebook.h"
#include "ui/ReScaleCanvas.h"
#include "ui/SafeArea.h"
#include "ui/StackUI.h"
#include "ui/Tooltip.h"

namespace {

// The run's scene config, as the session set it.
GameSceneConfig& Config() {
    return GameServices::Current().Get<GameSceneConfig>();
}

using engine::GameObject;
using engine::ui::RectTransform;

GameObject* UiChild(const char* name, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return go;
}

// Keeps the music going once its loop has been made off the main thread.
class MusicStarter : public engine::Copyable<MusicStarter> {
  public:
    void Update() override {
        if (done_ || !content::ContentAssets::Initialized()) return;
        auto normal = content::ContentAssets::MusicIfReady("backgroundMusicNormal");
        if (!normal) return;
        done_ = true;
        auto sm = SoundManager::Instance();
        if (!sm) return;
        sm->backgroundMusicNormal = normal;
        sm->backgroundMusicRun = content::ContentAssets::MusicIfReady("backgroundMusicRun");
        auto* sc = SoundController::Instance();
        if (sc && sc->music && !sc->music->isPlaying()) sm->PlayBackgroundNormal();
    }

  private:
    bool done_ = false;
};

// Gives the heap's free pages back to the system now and then. Screens and
// pictures come and go in blocks of tens of kilobytes to megabytes; the
// allocator keeps what they leave between live blocks (and in the worker
// threads' arenas) for itself otherwise, and the game's resident memory
// would drift up over a day of play though what it uses does not.
class HeapTrim : public engine::Copyable<HeapTrim> {
  public:
    static constexpr float Interval = 20.0f;
    static constexpr std::size_t FreeWorthTrimming = std::size_t{4} << 20;

    void Update() override {
        waited_ += engine::Time::unscaledDeltaTime();
        if (waited_ < Interval) return;
        waited_ = 0.0f;
        TrimIfWorthIt(FreeWorthTrimming);
    }

    static void TrimIfWorthIt(std::size_t freeBytes) { engine::ReturnFreeHeap(freeBytes); }

  private:
    float waited_ = 0.0f;
};

// Back on the board with no screen open, what the closed screens kept goes:
// their templates (built again on the next showing), the pictures and strings
// kept for reuse that nothing shows (down to a small spare), and the figure
// templates of levels no longer on the board. A phone's memory goes to what
// is on screen, not to what was.
class ClosedScreens : public engine::Copyable<ClosedScreens> {
  public:
    static constexpr std::size_t FreeWorthTrimming = std::size_t{1} << 20;

    void Update() override {
        content::ContentAssets::DeliverRedrawn();
        Game* game = Game::Instance();
        StackUI* stack = StackUI::Instance();
        const bool board =
            game && game->SubGame() && game->SubGame()->GameData() && stack && stack->GetFrames().empty();
        if (board && !onBoard_) {
            uikit::ReleaseFrameTemplates();
            content::ContentAssets::ReleaseUnused();
            engine::TextCache::Instance().ReleaseUnused(engine::TextCache::Instance().budget() / 8);
            // What the screen left between live blocks goes back at once (well under a millisecond).
            HeapTrim::TrimIfWorthIt(FreeWorthTrimming);
        }
        onBoard_ = board;
        if (board) KeepBoardFigures(*game->SubGame()->GameData());
        if (board && !foreseen_) {
            // Once the board is up: the screens' pictures come without a stall on their first showing.
            foreseen_ = true;
            content::ContentAssets::Foresee(content::ContentAssets::ScreenPictureIds());
        }
    }

  private:
    // The figures of the levels on the board, the spawn level and the next
    // level above the highest; the others go (a figure a screen showed, a
    // level merged away) and are built again when next asked for.
    void KeepBoardFigures(const GameData& record) {
        const auto themes = ThemeResource::Instance();
        const auto theme = themes ? themes->CurrentTheme() : nullptr;
        if (!theme || !record.board) return;
        levels_.clear();
        levels_.push_back(record.characterLevel);
        if (const int top = record.ValueMax(); top < INT_MAX) levels_.push_back(top + 1);
        for (const auto& cell : record.board->data)
            if (cell && cell->SquareType() != Square::Type::None) levels_.push_back(cell->Value());
        std::sort(levels_.begin(), levels_.end());
        levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
        content::templates::KeepPresidentPrefabsFor(theme->id, levels_);
    }

    bool onBoard_ = false;
    bool foreseen_ = false;
    std::vector<int> levels_; // kept between frames for its storage
};

std::optional<glm::vec2> CellScreenPoint(int cell) {
    Game* game = Game::Instance();
    if (!game || !game->SubGame()) return std::nullopt;
    const auto& views = game->SubGame()->SquareViews;
    if (cell < 0 || cell >= static_cast<int>(views.size()) || !views[static_cast<size_t>(cell)])
        return std::nullopt;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const glm::vec3 s = cam->WorldToScreenPoint(views[static_cast<size_t>(cell)]->transform()->position());
    return glm::vec2(s.x, s.y);
}

// The scene's one speech bubble: a dark rounded bubble with a pointer under it,
// hidden until somebody shows a text.
void BuildTooltip(engine::Transform* canvas) {
    GameObject* root = UiChild("Tooltip", canvas);
    auto* bubble = uikit::Picture("Bubble", root->transform(), "ui/tooltip", {0, 60}, {520, 120});
    auto* text = uikit::Label("Content", bubble->transform(), "", uikit::OnArt(40), {0, 0}, {480, 100});
    auto* pointer = uikit::Picture("Pointer", root->transform(), "ui/tooltip", {0, 0}, {36, 36});
    pointer->transform()->SetLocalEulerAngles({0, 0, 45});
    bubble->gameObject()->SetActive(false);
    pointer->gameObject()->SetActive(false);
    root->SetActive(false);
    auto* tooltip = root->AddComponent<Tooltip>();
    tooltip->tooltip = bubble->rectTransform();
    tooltip->content = text;
    tooltip->point = pointer->rectTransform();
    root->SetActive(true);
}

void RunDevHook(const std::string& hook) {
    Test* t = engine::Scene::Active().FindFirstObjectOfType<Test>();
    if (!t) return;
    if (hook == "AddCoin")
        t->AddCoin();
    else if (hook == "AddPet")
        t->AddPet();
    else if (hook == "AddPresident")
        t->AddPresident();
    else if (hook == "ShowPet")
        t->ShowPet();
    else if (hook == "AddLevel")
        t->AddLevel();
}

} // namespace

void SetGameSceneConfig(GameSceneConfig config) {
    Config() = std::move(config);
}

namespace {

// Draws the pictures of the board the game will open first on worker threads,
// instead of one after another in the first frame.
void PrefetchFirstBoard() {
    auto themes = ThemeResource::Instance();
    if (!themes || themes->ThemeCount() == 0) return;
    auto theme = themes->CurrentTheme();
    if (!theme) return;
    std::vector<std::string> ids;
    std::set<int> levels = {0};
    int top = 0;
    if (auto record = theme->GameData()) {
        for (const auto& cell : record->board->data)
            if (cell && cell->SquareType() != Square::Type::None) levels.insert(cell->Value());
        top = record->ValueMax();
    }
    if (auto area = theme->GetBackgroundData(top)) {
        for (const std::string* id : {&area->bg, &area->squareBg, &area->boardBg})
            ids.push_back(*id);
        if (area->squareBg.size() > 5) ids.push_back(area->squareBg + "_glow");
    }
    // One figure's parts and poses are drawn together.
    for (int l : levels)
        ids.push_back("president/" + theme->id + "/" + std::to_string(l) + "/pose");
    content::ContentAssets::Art().Prefetch(ids, 2);
}

} // namespace

void RegisterGameContent() {
    try {
        // Without worker threads the pictures would only be drawn sooner, all
        // before the first frame, though a first start shows the map first.
        if (engine::kThreadsAvailable) PrefetchFirstBoard();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("prefetch: ") + e.what());
    }
    content::templates::BuildBoardTemplates(content::ContentAssets::Art());
    uikit::RegisterArtSprites();
    content::templates::RegisterEffectTemplates();
    RegisterHudTemplates();
    RegisterPopupTemplates();
    RegisterAlbumTemplates();
    content::templates::RegisterDailyTemplates();
    content::templates::RegisterMapTemplates();
    content::templates::RegisterRateTemplates();
    content::templates::RegisterSettingsTemplates();
    content::templates::RegisterTutorialTemplates();
    content::templates::RegisterTransferTemplates();
    content::templates::RegisterDevTemplates();
    engine::Resources::RegisterAssetLoader<SoundManager>(SoundManager::ResourceName, [] {
        std::map<std::string, SoundManager::Clip> clips;
        for (const std::string& name : content::sound::ClipNames())
            if (!content::sound::IsMusic(name)) clips[name] = content::ContentAssets::Clip(name);
        return SoundManager::FromClips(clips);
    });
}

void BuildGameScene(engine::Scene& /*scene*/) {
    // Scene-wide services first: the board's commands and sounds need them from the first frame.
    GameObject::Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
    GameObject::Create("HeapTrim")->AddComponent<HeapTrim>();
    GameObject::Create("ClosedScreens")->AddComponent<ClosedScreens>();
    GameObject::Create("StatisticsTracker")->AddComponent<StatisticsTracker>();
    GameObject* keys = GameObject::Create("DesktopKeys");
    keys->AddComponent<BackKey>();
    keys->AddComponent<DesktopWindow>();

    GameObject* soundGo = GameObject::Create("SoundController");
    auto* musicSource =
        GameObject::Create("Music", soundGo->transform())->AddComponent<engine::AudioSource>();
    musicSource->SetLoop(true);
    musicSource->SetVolume(0.55f);
    auto* sfxSource = GameObject::Create("Sfx", soundGo->transform())->AddComponent<engine::AudioSource>();
    soundGo->SetActive(false);
    auto* soundController = soundGo->AddComponent<SoundController>();
    soundController->music = musicSource;
    soundController->sfx = sfxSource;
    soundGo->SetActive(true);
    soundGo->AddComponent<MusicStarter>();

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetMain(true);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(9.6f);
    cam->SetBackgroundColor(engine::Color::Hex(0x1E2A4A));
    camGo->AddComponent<CameraController>();
    camGo->AddComponent<ScreenFollower>();

    // The canvas: background, HUD, popups, tooltip, in drawing order.
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvasGo->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    // Balances width against height by the screen's aspect, from 9:21 phones to 3:4 tablets.
    canvasGo->AddComponent<ReScaleCanvas>();
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    GameObject* hud = UiChild("HUD", canvasGo->transform());
    // The HUD keeps clear of notches (none on a desktop; the insets are settings).
    BuildHud(hud->transform())->AddComponent<SafeArea>();
    UiChild("StackUI", canvasGo->transform())->AddComponent<StackUI>();
    BuildTooltip(canvasGo->transform());
    // The consent covers everything, popups included.
    content::templates::BuildConsentPanel(canvasGo->transform());

    // The merge effect's stars fly to the level display.
    engine::Transform* levelTarget = nullptr;
    if (GameObject* t = GameObject::Find(hud_names::LevelTarget)) levelTarget = t->transform();
    content::templates::BuildMergeEffect(levelTarget);
    // The screen transition lives on a canvas of its own and survives scene loads.
    content::templates::CreateTransferEffect();
    if (Config().dev) DevTools::Install(engine::Scene::Active(), Config().screenshotsDir);

    GameObject* services = GameObject::Create("Services");
    services->AddComponent<engine::AnalyticsAgent>();
    services->AddComponent<GameFacebook>();
    if (Config().dev || !Config().script.empty()) services->AddComponent<Test>();
    if (!Config().script.empty()) {
        auto* player = services->AddComponent<ScriptPlayer>();
        player->cellScreenPoint = CellScreenPoint;
        player->devHook = RunDevHook;
        player->SetScript(Config().script);
    }

    // The managers last: the game starts as soon as they are created.
    GameObject* managers = GameObject::Create("GameManager");
    managers->SetActive(false);
    auto* gm = managers->AddComponent<GameManager>();
    content::templates::BoardScene board = content::templates::BuildBoardScene(managers);
    auto& list = gm->Managers();
    list.clear();
    list.emplace_back(board.game);
    list.emplace_back(board.playerController);
    list.emplace_back(board.playerManager);
    list.emplace_back(managers->AddComponent<UIManager>());
    managers->SetActive(true);
}

// What is on the screen, as JSON, for a driver outside the program (the
// browser build's test calls it through the page): the frame count, the screen's size, each
// board cell's centre in pixels from the bottom-left with its piece level
// (-1: free) and state, the coins, and the centre of the UI element named
// `ui` (null when none is shown). The browser build exports it.
extern "C" const char* presidium_probe(const char* ui) {
    static std::string out;
    out = fmt::format("{{\"frame\":{},\"width\":{},\"height\":{},\"cells\":[", engine::Time::frameCount(),
                      engine::Screen::width(), engine::Screen::height());
    Game* game = Game::Instance();
    if (game && game->SubGame()) {
        const auto& views = game->SubGame()->SquareViews;
        for (std::size_t i = 0; i < views.size(); ++i) {
            const std::optional<glm::vec2> at = CellScreenPoint(static_cast<int>(i));
            const ::Square* square = views[i] ? views[i]->Square().get() : nullptr;
            const bool piece = square && square->CanShowModel();
            out += fmt::format("{}{{\"x\":{},\"y\":{},\"level\":{},\"type\":{}}}", i ? "," : "",
                               at ? at->x : -1.0f, at ? at->y : -1.0f, piece ? square->Value() : -1,
                               square ? static_cast<int>(square->SquareType()) : 0);
        }
    }
    out += "],\"coins\":";
    out += game && game->GameData() ? fmt::format("{}", game->GameData()->Coin().Value()) : "null";
    const std::optional<glm::vec2> point = ui ? ScriptPlayer::FindUiPoint(ui) : std::nullopt;
    out += point ? fmt::format(",\"ui\":[{},{}]}}", point->x, point->y) : ",\"ui\":null}";
    return out.c_str();
}
