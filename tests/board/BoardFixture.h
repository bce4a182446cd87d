#pragma once
// A headless game scene with the board's managers, a store in a temporary
// folder, the model's fixture themes and small stand-ins for the authored
// templates (a cell, one figure per piece level, backgrounds, pictures), driven
// frame by frame with injected mouse input.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "board/BoardLayers.h"
#include "board/BoardPopups.h"
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/PlayerController.h"
#include "board/PlayerManager.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "foundation/CommandProcess.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/MainThreadDispatcher.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/GameResource.h"
#include "model/ModelAssets.h"
#include "model/ThemeResource.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/YesNoPopup.h"
#include "ui/StackUI.h"

namespace board_test {

inline std::string TestData(const std::string& name) {
    return std::string(PRESIDIUM_TEST_DATA) + "/" + name;
}

inline std::shared_ptr<engine::Sprite> Picture(const std::string& id) {
    engine::Image image(2, 2);
    // Every byte becomes 255, so the picture is opaque white and tints show unchanged; only the
    // sprite's name tells two pictures apart.
    std::fill(image.rgba.begin(), image.rgba.end(), uint8_t{255});
    auto sprite = engine::Sprite::FromImage(std::move(image));
    sprite->SetName(id);
    return sprite;
}

// A figure with one part, "idle" and "idle_blink" of half a second.
inline engine::GameObject* Figure(const std::string& id) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = id;
    const int root = data->AddBone("root");
    const int slot = data->AddSlot("body", root, "body");
    data->AddAttachment(slot, {"body", Picture(id), {0.0f, 0.5f}});
    // The root bone rises from 0 to 0.1 over the half second, and in idle_blink only to 0.05, so
    // both animations have real motion and a known length.
    data->AddAnimation("idle", 0.5f).Translate(root, {{0.0f, {0, 0}}, {0.5f, {0, 0.1f}}});
    data->AddAnimation("idle_blink", 0.5f).Translate(root, {{0.0f, {0, 0}}, {0.5f, {0, 0.05f}}});
    engine::GameObject* go = engine::GameObject::CreateTemplate(id);
    auto* figure = engine::SkeletonAnimation::AddTo(go, data);
    figure->meshRenderer()->SetSortingOrder(20);
    return go;
}

// The cell: tile, piece parent, plate with number and name, income label, collider.
inline engine::GameObject* CellTemplate() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("SquarePrefab");
    root->SetLayer(BoardLayers::Character);
    // The view is added first, but its fields are filled only at the end, once the children they
    // point to exist.
    auto* view = root->AddComponent<SquareView>();
    root->AddComponent<engine::BoxCollider>()->SetSize({2.2f, 3.0f, 0.0f});
    auto* tile =
        engine::GameObject::Create("Tile", root->transform())->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* main = engine::GameObject::Create("Main", root->transform());
    engine::GameObject* info = engine::GameObject::Create("Info", root->transform());
    engine::GameObject* plate = engine::GameObject::Create("Plate", info->transform());
    auto* plateRenderer = plate->AddComponent<engine::SpriteRenderer>();
    auto* number = engine::GameObject::Create("Number", plate->transform())->AddComponent<engine::TextMesh>();
    auto* name = engine::GameObject::Create("Name", plate->transform())->AddComponent<engine::TextMesh>();
    engine::GameObject* bonus = engine::GameObject::Create("Bonus", root->transform());
    bonus->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    bonus->AddComponent<engine::TextMesh>()->SetColor(engine::Color::Hex(0xFFD23F));
    // The income label is itself a template: the board shows copies of it, so the original stays
    // inactive and tests skip it by pointer.
    bonus->SetActive(false);
    view->name = name;
    view->index = number;
    view->pressBackgroundColor = engine::Color(1.0f, 0.8f, 0.4f);
    // The same yellow as the label's text, with zero alpha.
    view->hide = engine::Color::Hex(0xFFD23F, 0.0f);
    view->mainParent = main->transform();
    view->background = tile;
    view->infoBg = plateRenderer;
    view->info = info;
    view->bonus = bonus;
    info->SetActive(false); // a free cell has no plate
    return root;
}

// The message popup: a title, a confirm button with its caption, a cancel button.
inline engine::GameObject* YesNoTemplate() {
    // Built on a RectTransform root because it is a UI object; the popup's fields are wired by
    // hand, and tests read the title, the caption and which buttons are active through them.
    auto* root = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>("YesNoPopup");
    auto* popup = root->AddComponent<YesNoPopup>();
    popup->title = engine::GameObject::CreateWith<engine::ui::RectTransform>("Title", root->transform())
                       ->AddComponent<engine::ui::Text>();
    popup->buttonYes = engine::GameObject::CreateWith<engine::ui::RectTransform>("Yes", root->transform());
    popup->yesText =
        engine::GameObject::CreateWith<engine::ui::RectTransform>("Caption", popup->buttonYes->transform())
            ->AddComponent<engine::ui::Text>();
    popup->buttonNo = engine::GameObject::CreateWith<engine::ui::RectTransform>("No", root->transform());
    return root;
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    engine::Pcm pcm;
    // The length is rate times channels times 20, so 48000 Hz in stereo would give 1,920,000 zero
    // samples. The cast comes first so that the product is computed in size_t.
    pcm.samples.assign(static_cast<size_t>(pcm.sampleRate) * pcm.channels * 20,
                       0); // 20 s: voices stay countable
    return engine::AudioClip::Create(name, std::move(pcm));
}

// Records every raise of the listed keys.
class EventLog {
  public:
    explicit EventLog(std::vector<EventKey> keys) : keys_(std::move(keys)) {
        // Walks the member keys_, because the parameter has already been moved from. A key that is
        // not listed is never recorded.
        for (EventKey key : keys_)
            EventDispatcher::Instance().AddListener(
                key, Id(key), EventDispatcher::PlainCallback([this, key] { raised.push_back(key); }));
    }
    // The callbacks hold this object's address, so they must be gone before the log is; the ids
    // are recomputed, not stored.
    ~EventLog() {
        for (EventKey key : keys_)
            EventDispatcher::Instance().RemoveListener(key, Id(key));
    }
    // A copy would have another address, so its destructor would compute ids that were never
    // registered.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    int Count(EventKey key) const { return static_cast<int>(std::count(raised.begin(), raised.end(), key)); }

    // Keys in the order they were raised, repeats included, which is what Count relies on.
    std::vector<EventKey> raised;

  private:
    // Combines the log's address with the key, so two logs can listen to the same key and each
    // removes only its own listener.
    EventDispatcher::ListenerId Id(EventKey key) const {
        return EventDispatcher::ListenerId::Tagged(this, static_cast<std::uintptr_t>(key));
    }
    std::vector<EventKey> keys_;
};

// What one cell should hold. For a cell of type None the level carries no meaning, and tests
// compare only the type.
struct CellState {
    int level;
    Square::Type type;
};

// Shorthand for an active piece, so A(2) is {2, Active}.
inline CellState A(int level) {
    return {level, Square::Type::Active};
}

// A whole board: the given cells, the rest free.
inline std::vector<CellState> Levels(const std::map<int, CellState>& cells) {
    // Starts with 16 free cells and overwrites the listed ones: {{0, A(2)}} gives one piece and 15
    // free cells. Keys must lie in 0 to 15, as the indexing is unchecked.
    std::vector<CellState> out(16, {0, Square::Type::None});
    for (const auto& [i, c] : cells)
        out[static_cast<size_t>(i)] = c;
    return out;
}

class BoardTest : public ::testing::Test {
  protected:
    // Sixty steps make one simulated second; the frame counts in the tests are derived from this.
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        // The store is opened in this test's own folder before anything reads or writes a record,
        // so no test sees another's progress.
        IPlayerPrefs::Open(dir.path());
        engine::Resources::RegisterAsset<ThemeResource>(
            ThemeResource::RESOURCE, ModelAssets::LoadThemes(TestData("model_themes.json")));
        engine::Resources::RegisterAsset<GameResource>(
            GameResource::RESOURCE, ModelAssets::LoadGameResource(TestData("model_game_resource.json")));
        // Must follow the two registrations above, because it walks the themes and the game
        // resource to learn which ids to provide.
        RegisterContent();
        engine::Audio::SetBackend(engine::CreateSilentAudioBackend());
        // A fixed seed makes random choices, such as the cell a new piece lands on, repeat from
        // run to run.
        engine::Random::InitState(11);
        GameManager::SetState(GameState::None);
        BoardPopups::SetObserver([this](const std::string& type) { popups.push_back(type); });
        Settings::SetFirstPlay(true);
    }

    void TearDown() override {
        // The application goes first, while the store, the services and the folder still exist;
        // those are members and are destroyed after this method.
        app.reset();
        engine::Tween::KillAll();
        engine::Log::SetQuiet(false);
    }

    void RegisterContent() {
        engine::Resources::RegisterTemplate("Board/SquarePrefab", CellTemplate());
        engine::Resources::RegisterTemplate(FrameTemplatePath<YesNoPopup>(), YesNoTemplate());
        for (const auto& theme : ThemeResource::Require().Themes()) {
            for (const auto& level : theme->sprites) {
                const std::string id = level->prefab;
                // The lambda keeps its own copy of the id because it can be called after the loop
                // has moved on.
                engine::Resources::RegisterTemplateBuilder(id, [id] { return Figure(id); });
            }
            for (const auto& area : theme->backgroundDatas) {
                for (const std::string& id : {area->squareBg, area->boardBg})
                    engine::Resources::RegisterAsset<engine::Sprite>(id, Picture(id));
                engine::Resources::RegisterTemplate(area->bg, engine::GameObject::CreateTemplate(area->bg));
            }
        }
        for (const std::string& id : GameResource::Instance()->infoBackgrounds)
            engine::Resources::RegisterAsset<engine::Sprite>(id, Picture(id));
        engine::Resources::RegisterTemplate(GameResource::Instance()->newcharacter,
                                            engine::GameObject::CreateTemplate("NewCharacterEffect"));
        std::map<std::string, SoundManager::Clip> clips;
        // These keys are also the clip names that SoundsPlayed compares against.
        for (const char* name : {"move", "merge", "openBox"})
            clips[name] = Clip(name);
        engine::Resources::RegisterAsset<SoundManager>(SoundManager::ResourceName,
                                                       SoundManager::FromClips(clips));
    }

    // Stores a record of the current theme with these cells (the rest free).
    static void Seed(const std::vector<CellState>& cells, double coins = 0) {
        GameData record;
        // Cells beyond the end of the vector keep what a new record gives them; the vector must
        // not be longer than the board.
        for (size_t i = 0; i < cells.size(); ++i)
            record.board->data[i]->Set(cells[i].level, cells[i].type);
        record.coin = SecuredDouble(coins);
        // The record belongs to the theme current at this moment, so a test that switches themes
        // does so before seeding.
        record.Save();
    }

    static std::shared_ptr<GameData> Stored() { return ThemeResource::Require().CurrentTheme()->GameData(); }

    // Starts the application and loads the game scene; with the first-play
    // flag set the board is built in the first frame.
    void Launch() {
        // Destroys the old application before the new one is constructed; assignment alone would
        // let both exist for a moment.
        app.reset();
        app = std::make_unique<engine::Application>();
        app->isHeadless = true;
        app->LoadScene([this](engine::Scene&) { BuildScene(); });
    }

    void BuildScene() {
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetOrthographicSize(9.6f);

        auto* background = engine::GameObject::Create("Background");
        auto* boardPicture = engine::GameObject::Create("Board")->AddComponent<engine::SpriteRenderer>();
        auto* ground = engine::GameObject::Create("Ground");
        // Two units behind the z = 0 plane as seen from the camera at z = -10, and large enough to
        // lie behind the whole board.
        ground->transform()->SetPosition({0, 0, 2});
        ground->SetLayer(BoardLayers::Ground);
        ground->AddComponent<engine::BoxCollider>()->SetSize({60, 60, 0});

        auto* sound = engine::GameObject::Create("Sound");
        // Kept inactive until both sources are assigned, so the controller never becomes active
        // with null sources. The manager object below follows the same pattern.
        sound->SetActive(false);
        auto* controllerOfSound = sound->AddComponent<SoundController>();
        controllerOfSound->sfx = sound->AddComponent<engine::AudioSource>();
        controllerOfSound->music = sound->AddComponent<engine::AudioSource>();
        sound->SetActive(true);

        engine::GameObject::CreateWith<engine::ui::RectTransform>("StackUI")->AddComponent<StackUI>();

        auto* root = engine::GameObject::Create("GameManager");
        root->SetActive(false);
        auto* manager = root->AddComponent<GameManager>();
        auto* loader = root->AddComponent<GameLoader>();
        loader->SquarePrefab = engine::Resources::Load("Board/SquarePrefab");
        game = root->AddComponent<Game>();
        game->gameLoader = loader;
        game->canvas = background->transform();
        game->boardBackground = boardPicture;
        controller = root->AddComponent<PlayerController>();
        auto* players = root->AddComponent<PlayerManager>();
        // The three managers are listed explicitly, and all of this happens before the object is
        // activated.
        manager->Managers().emplace_back(game);
        manager->Managers().emplace_back(controller);
        manager->Managers().emplace_back(players);
        root->AddComponent<MainThreadDispatcher>();
        root->SetActive(true);
    }

    void Frames(int n) {
        // Time advances by a fixed step, not the wall clock, so Frames(60) is one second on a slow
        // machine too.
        for (int i = 0; i < n; ++i)
            app->Step(kFrame);
    }

    // Null until the scene has been built. Running passes that null on, while View and Cell
    // dereference it and so need a built board; a cell index out of range throws.
    SubGame* Board() const { return game ? game->SubGame() : nullptr; }
    std::shared_ptr<GameData> Running() const { return Board() ? Board()->GameData() : nullptr; }
    SquareView* View(int i) const { return Board()->SquareViews.at(static_cast<size_t>(i)).get(); }
    std::shared_ptr<Square> Cell(int i) const { return Running()->board->data.at(static_cast<size_t>(i)); }

    glm::vec2 ScreenOf(int cell) const {
        const glm::vec3 p = camera->WorldToScreenPoint(View(cell)->transform()->position());
        return {p.x, p.y};
    }

    // Presses on one cell, drags over a frame and releases on another.
    void Drag(int from, int to) {
        // Both points are taken before the press, so nothing that moves during the drag can shift
        // the target.
        const glm::vec2 a = ScreenOf(from), b = ScreenOf(to);
        engine::Input::InjectMouseButton(0, true, a);
        Frames(1);
        // The midpoint gives the drag one frame between the ends: (100, 200) and (300, 400) pass
        // through (200, 300).
        engine::Input::InjectMouseMove((a + b) * 0.5f);
        Frames(1);
        engine::Input::InjectMouseMove(b);
        // The final move and the release share a frame. The drop has been handled on return, but a
        // merge it started may still be running; FinishCommands waits for that.
        engine::Input::InjectMouseButton(0, false, b);
        Frames(1);
    }

    // Frames until the board's command queue is free again (at most two seconds).
    void FinishCommands() {
        // 120 frames of 1/60 s are the two-second limit. Reaching it raises no failure here, so
        // callers check the outcome themselves.
        for (int i = 0; i < 120 && CommandProcess::Instance().HasCommandPrcessing(); ++i)
            Frames(1);
    }

    int SoundsPlayed(const std::string& clip) const {
        int n = 0;
        // Counts voices, not calls, which works because the 20 s clips outlast the short tests.
        for (const auto& v : engine::Audio::backend().Voices())
            n += v.clip == clip ? 1 : 0;
        return n;
    }

    // Declared first and therefore destroyed last.
    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
    std::unique_ptr<engine::Application> app;
    // This pointer and the two below are set by BuildScene and do not own their objects; the scene
    // does.
    engine::Camera* camera = nullptr;
    Game* game = nullptr;
    PlayerController* controller = nullptr;
    // Popup types in the order the observer reported them.
    std::vector<std::string> popups;
};

} // namespace board_test
