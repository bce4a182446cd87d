#pragma once
// The game screen for the map, tutorial, calendar, settings, rating and
// consent screens: a store in a fresh folder, the game's themes and reward
// calendar, plain templates holding each screen's fields under the names the
// play scripts tap, the canvas with the frame stack and the consent panel,
// the sound switches on the silent back end, and the managers with a board
// whose cells have bare views. A launch builds the scene in a new
// application, so a second launch on the same store is a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "audio/SoundController.h"
#include "audio/SoundManager.h"
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "foundation/GameManager.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/DailyRewards.h"
#include "model/GameData.h"
#include "model/ModelAssets.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/anim/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DailyRewardItem.h"
#include "screens/DailyRewardPopup.h"
#include "screens/DailyRewardView.h"
#include "screens/LevelView.h"
#include "screens/MapItem.h"
#include "screens/MapView.h"
#include "screens/PrivacyStatement.h"
#include "screens/RateMePopup.h"
#include "screens/SettingsPopup.h"
#include "screens/TutorialPopup.h"
#include "screens/WorldMapPopup.h"
#include "ui/MonoFrame.h"
#include "ui/RippleButton.h"
#include "ui/StackUI.h"

namespace maptest {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// A rectangle of `size` centred `at` from its parent's centre; a template root without a parent.
inline RectTransform* Rect(const std::string& name, engine::Transform* parent, glm::vec2 size = {0, 0},
                           glm::vec2 at = {0, 0}) {
    auto* go = parent ? engine::GameObject::CreateWith<RectTransform>(name, parent)
                      : engine::GameObject::CreateTemplateWith<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->transform());
    if (size == glm::vec2(0, 0)) {
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
    } else {
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
    }
    return rt;
}
inline Text* Label(const std::string& name, engine::Transform* parent) {
    Text* text = Rect(name, parent)->gameObject()->AddComponent<Text>();
    text->SetRaycastTarget(false);
    return text;
}
inline Image* Picture(const std::string& name, engine::Transform* parent, glm::vec2 size = {0, 0},
                      glm::vec2 at = {0, 0}) {
    Image* image = Rect(name, parent, size, at)->gameObject()->AddComponent<Image>();
    image->SetRaycastTarget(false);
    return image;
}
// A tappable picture with the pressable button on it.
inline RippleButton* Button(const std::string& name, engine::Transform* parent, glm::vec2 size,
                            glm::vec2 at) {
    RectTransform* rt = Rect(name, parent, size, at);
    rt->gameObject()->AddComponent<Image>()->SetRaycastTarget(true);
    return rt->gameObject()->AddComponent<RippleButton>();
}
template <class T, class F> void OnClick(RippleButton* button, T* target, F member) {
    button->onClick.AddListener([ref = engine::Ref<T>(target), member] {
        if (T* t = ref.get()) (t->*member)();
    });
}

// A frame's template: a backdrop that catches every tap, a 900 x 1400 panel,
// and the close button at the panel's corner unless `close` is false.
template <class TFrame> TFrame* Shell(const std::string& typeName, RectTransform*& panel, bool close = true) {
    RectTransform* root = Rect(typeName, nullptr);
    Image* fade = Rect("Fade", root)->gameObject()->AddComponent<Image>();
    fade->SetColor(engine::Color(0, 0, 0, 1));
    panel = Rect("Panel", root, {900, 1400});
    panel->gameObject()->AddComponent<Image>();
    auto* frame = root->gameObject()->AddComponent<TFrame>();
    frame->fadeC = fade;
    frame->mainC = panel;
    if (close)
        OnClick(Button("CloseButton", panel, {120, 120}, {400, 650}), static_cast<MonoFrame*>(frame),
                &MonoFrame::OnCloseButtonClicked);
    return frame;
}
template <class TFrame>
void Register(const std::string& typeName, std::function<engine::GameObject*()> build) {
    engine::Resources::RegisterTemplateBuilder(typeName + "/" + typeName, std::move(build));
}

inline engine::GameObject* TutorialTemplate() {
    RectTransform* panel = nullptr;
    auto* popup = Shell<TutorialPopup>("TutorialPopup", panel, false);
    RectTransform* pair1 = Rect("Pair1", panel, {800, 200}, {0, 300});
    RectTransform* pair2 = Rect("Pair2", panel, {800, 200}, {0, 0});
    popup->s1 = Picture("S1", pair1, {200, 200}, {-250, 0});
    popup->s11 = Picture("S11", pair1, {200, 200}, {250, 0});
    popup->s12 = Picture("S12", pair1, {200, 200}, {0, 0});
    popup->s2 = Picture("S2", pair2, {200, 200}, {-250, 0});
    popup->s21 = Picture("S21", pair2, {200, 200}, {250, 0});
    popup->s22 = Picture("S22", pair2, {200, 200}, {0, 0})->gameObject();
    popup->tutorial = Label("Tutorial", panel)->gameObject();
    popup->tutorial->SetActive(false);
    RippleButton* ok = Button("CloseButton", panel, {400, 150}, {0, -500});
    OnClick(ok, static_cast<MonoFrame*>(popup), &MonoFrame::OnCloseButtonClicked);
    popup->ok = ok->gameObject();
    popup->ok->SetActive(false);
    return popup->gameObject();
}

inline engine::GameObject* MapTemplate() {
    RectTransform* panel = nullptr;
    auto* popup = Shell<WorldMapPopup>("WorldMapPopup", panel);
    RectTransform* list = Rect("Entries", panel, {800, 1200}, {0, -50});
    auto* layout = list->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* view = list->gameObject()->AddComponent<MapView>();
    view->parent = list;

    RectTransform* entry = Rect("MapItem", nullptr, {800, 200});
    entry->gameObject()->AddComponent<Image>()->SetRaycastTarget(true);
    auto* item = entry->gameObject()->AddComponent<MapItem>();
    OnClick(entry->gameObject()->AddComponent<RippleButton>(), item, &MapItem::OnClick);
    item->avatar = Picture("Avatar", entry, {200, 150}, {-250, 0});
    item->lockIcon = Picture("Lock", entry, {60, 70}, {-250, 0});
    item->current = Picture("Current", entry, {60, 70}, {-350, 60});
    item->name = Label("Name", entry);
    item->info = Label("Info", entry);
    view->itemPrefab = entry->gameObject();
    return popup->gameObject();
}

inline engine::GameObject* DailyTemplate() {
    RectTransform* panel = nullptr;
    auto* popup = Shell<DailyRewardPopup>("DailyRewardPopup", panel);
    RectTransform* grid = Rect("Days", panel, {800, 900}, {0, 0});
    auto* layout = grid->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
    layout->SetCellSize({180, 200});
    layout->SetSpacing({20, 20});
    auto* view = grid->gameObject()->AddComponent<DailyRewardView>();
    view->parent = grid;
    view->text = Label("Time", panel);

    RectTransform* entry = Rect("DailyRewardItem", nullptr, {180, 200});
    auto* item = entry->gameObject()->AddComponent<DailyRewardItem>();
    item->image = entry->gameObject()->AddComponent<Image>();
    item->image->SetRaycastTarget(true);
    OnClick(entry->gameObject()->AddComponent<RippleButton>(), item, &DailyRewardItem::Get);
    item->text = Label("Text", entry);
    view->itemPrefab = entry->gameObject();
    return popup->gameObject();
}

template <class TToggle> void Switch(const std::string& name, engine::Transform* parent, glm::vec2 at) {
    RippleButton* button = Button(name, parent, {220, 120}, at);
    auto* toggle = button->gameObject()->AddComponent<TToggle>();
    toggle->image = button->gameObject()->GetComponent<Image>();
    toggle->text = Label("State", button->transform());
    OnClick(button, static_cast<Toggle*>(toggle), &Toggle::OnClick);
}

inline engine::GameObject* SettingsTemplate() {
    RectTransform* panel = nullptr;
    auto* popup = Shell<SettingsPopup>("SettingsPopup", panel);
    Switch<SoundButton>("SoundButton", panel, {200, 200});
    Switch<MusicButton>("MusicButton", panel, {200, -100});
    return popup->gameObject();
}

inline engine::GameObject* RateTemplate() {
    RectTransform* panel = nullptr;
    auto* popup = Shell<RateMePopup>("RateMePopup", panel);
    OnClick(Button("RateButton", panel, {400, 150}, {0, -300}), popup, &RateMePopup::Rate);
    return popup->gameObject();
}

// The consent: the component, and its panel kept inactive until it is shown.
inline void ConsentPanel(engine::Transform* canvas) {
    RectTransform* host = Rect("PrivacyStatement", canvas);
    auto* statement = host->gameObject()->AddComponent<PrivacyStatement>();
    RectTransform* panel = Rect("ConsentPanel", host);
    panel->gameObject()->SetActive(false);
    panel->gameObject()->AddComponent<Image>()->SetRaycastTarget(true);
    statement->contentUI = Label("Content", panel);
    OnClick(Button("PolicyLink", panel, {500, 100}, {0, -300}), statement, &PrivacyStatement::OpenLink);
    OnClick(Button("AcceptButton", panel, {500, 150}, {0, -500}), statement, &PrivacyStatement::Accept);
    statement->popup = panel->gameObject();
}

// One cell of a seeded board.
struct Cell {
    int index;
    int level;
};

class ScreenFlowTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ScreenFlowTest() {
        engine::Log::SetQuiet(true);
        engine::Resources::Clear();
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::Audio::SetBackend(engine::CreateSilentAudioBackend());
        IPlayerPrefs::Open(dir.path());
        ModelAssets::RegisterLoaders(PRESIDIUM_ASSETS_DIR);
        engine::Resources::RegisterAsset<SoundManager>(SoundManager::ResourceName,
                                                       SoundManager::FromClips({}));
        Register<TutorialPopup>("TutorialPopup", TutorialTemplate);
        Register<WorldMapPopup>("WorldMapPopup", MapTemplate);
        Register<DailyRewardPopup>("DailyRewardPopup", DailyTemplate);
        Register<SettingsPopup>("SettingsPopup", SettingsTemplate);
        Register<RateMePopup>("RateMePopup", RateTemplate);
        savedOpenUrl = AppSettings::openUrl;
        AppSettings::openUrl = [this](const std::string& address) { opened.push_back(address); };
        GameManager::SetState(GameState::None);
        // Consent given, unless a test asks for the first start's panel.
        IPlayerPrefs::SetInt(PrivacyStatement::KEY, 1);
    }

    ~ScreenFlowTest() override {
        app.reset();
        AppSettings::openUrl = savedOpenUrl;
        DailyRewards::SetClock({});
        engine::Input::Reset();
        engine::Tween::KillAll();
        engine::Resources::Clear();
        IPlayerPrefs::Close();
        engine::Log::SetQuiet(false);
    }

    // Starts the game scene in a new application. `levelView` adds the HUD's
    // second level display, which asks for a rating on every sixth level.
    void Launch(bool levelView = false) {
        app.reset();
        engine::Input::Reset();
        app = std::make_unique<engine::Application>();
        app->isHeadless = true;
        app->LoadScene([this, levelView](engine::Scene&) { BuildScene(levelView); });
        Settle();
    }

    // A restart: the store is written and opened again, then the game launched.
    void Restart(bool levelView = false) {
        app.reset();
        IPlayerPrefs::Close();
        IPlayerPrefs::Open(dir.path());
        Launch(levelView);
    }

    void BuildScene(bool levelView) {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->SetMain(true);
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(9.6f);

        auto* sound = engine::GameObject::Create("SoundController");
        sound->SetActive(false);
        auto* controller = sound->AddComponent<SoundController>();
        controller->music =
            engine::GameObject::Create("Music", sound->transform())->AddComponent<engine::AudioSource>();
        controller->sfx =
            engine::GameObject::Create("Sfx", sound->transform())->AddComponent<engine::AudioSource>();
        sound->SetActive(true);

        auto* canvasGo = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvasGo->AddComponent<engine::ui::Canvas>();
        canvasGo->AddComponent<engine::ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        if (levelView) {
            RectTransform* hud = Rect("HUD", canvasGo->transform());
            auto* view = hud->gameObject()->AddComponent<LevelView>();
            view->levelText = Label("Level", hud);
            view->process = Picture("Bar", hud);
        }
        stack = Rect("StackUI", canvasGo->transform())->gameObject()->AddComponent<StackUI>();
        ConsentPanel(canvasGo->transform());

        // A cell view without looks: enough for the screens.
        engine::GameObject* cell = engine::GameObject::CreateTemplate("Cell");
        cell->AddComponent<SquareView>();
        auto* loader = engine::GameObject::Create("GameLoader")->AddComponent<GameLoader>();
        loader->SquarePrefab = cell;

        auto* managers = engine::GameObject::Create("GameManager");
        managers->SetActive(false);
        auto* gm = managers->AddComponent<GameManager>();
        auto* game = managers->AddComponent<Game>();
        game->gameLoader = loader;
        gm->Managers().emplace_back(game);
        managers->SetActive(true);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            app->Step(kFrame);
    }
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }

    // Stores a record for a theme: the given cells, level and coins.
    static void Seed(int themeIndex, const std::vector<Cell>& cells, double coins = 0, int level = 0) {
        GameData record;
        for (const Cell& c : cells)
            record.board->data.at(static_cast<size_t>(c.index))->Set(c.level, Square::Type::Active);
        record.coin = SecuredDouble(coins);
        record.level = level;
        ThemeResource::Require()[themeIndex]->SetGameData(record);
    }

    static SubGame* Board() { return Game::Instance() ? Game::Instance()->SubGame() : nullptr; }
    static std::shared_ptr<GameData> Running() { return Board() ? Board()->GameData() : nullptr; }
    static std::shared_ptr<GameData> Stored(int themeIndex) {
        return ThemeResource::Require()[themeIndex]->GameData();
    }

    // The topmost active object of that name, as the play scripts find it.
    static engine::GameObject* Find(const std::string& name) {
        engine::GameObject* last = nullptr;
        for (engine::GameObject* root : engine::Scene::Active().roots())
            Collect(root, name, last);
        return last;
    }
    template <class T> static T* Get(const std::string& name) {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(const std::string& name) {
        auto* text = Get<engine::ui::Text>(name);
        return text ? text->text() : "<no label " + name + ">";
    }
    // A label or image under an object, by the child's name.
    template <class T> static T* Under(engine::GameObject* go, const std::string& child) {
        if (!go) return nullptr;
        for (T* c : go->GetComponentsInChildren<T>(true))
            if (c->gameObject()->name() == child) return c;
        return nullptr;
    }

    // A finger taps the centre of the topmost active object of that name.
    void Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << "nothing named " << name;
        auto* rt = dynamic_cast<engine::ui::RectTransform*>(go->transform());
        ASSERT_NE(rt, nullptr);
        glm::vec3 corners[4];
        rt->GetWorldCorners(corners);
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        Frames(1);
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        Frames(1);
    }

    template <class T> T* Top() { return dynamic_cast<T*>(stack->Current()); }
    template <class T> void Open() {
        stack->Show<T>(std::any{}, false, true);
        Settle();
    }
    // Frames until the popups have scaled in.
    void Settle() { Run(MonoFrame::OpenTime + 0.05f); }
    size_t StackSize() { return stack->GetFrames().size(); }

    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.Entries())
            n += line.message == text ? 1 : 0;
        return n;
    }

    TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<engine::Application> app;
    StackUI* stack = nullptr;
    std::vector<std::string> opened;

  private:
    static void Collect(engine::GameObject* go, const std::string& name, engine::GameObject*& last) {
        if (!go->activeInHierarchy()) return;
        if (go->name() == name) last = go;
        for (int i = 0; i < go->transform()->childCount(); ++i)
            Collect(go->transform()->GetChild(i)->gameObject(), name, last);
    }
    std::function<void(const std::string&)> savedOpenUrl;
};

} // namespace maptest
