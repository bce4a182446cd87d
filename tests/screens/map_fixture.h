#pragma once
// The game screen for the map, tutorial, calendar, settings, rating and
// consent screens: a store in a fresh folder, the game's themes and reward
// calendar, the real templates (tapped by the names the play scripts use),
// the canvas with the frame stack and the consent panel, the sound switches
// on the silent back end, and the managers with a board whose cells have bare
// views. A launch builds the scene in a new application, so a second launch
// on the same store is a restart.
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
#include "content/templates/ConsentTemplates.h"
#include "content/templates/DailyTemplates.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/RateTemplates.h"
#include "content/templates/SettingsTemplates.h"
#include "content/templates/TutorialTemplates.h"
#include "foundation/GameManager.h"
#include "foundation/GameServices.h"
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene_parts.h"
#include "screens/LevelView.h"
#include "screens/PrivacyStatement.h"
#include "ui/MonoFrame.h"
#include "ui/StackUI.h"

namespace maptest {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// A rectangle covering its parent.
inline RectTransform* Rect(const std::string& name, engine::Transform* parent) {
    auto* rt =
        static_cast<RectTransform*>(engine::GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}
inline Text* Label(const std::string& name, engine::Transform* parent) {
    Text* text = Rect(name, parent)->gameObject()->AddComponent<Text>();
    text->SetRaycastTarget(false);
    return text;
}
inline Image* Picture(const std::string& name, engine::Transform* parent) {
    Image* image = Rect(name, parent)->gameObject()->AddComponent<Image>();
    image->SetRaycastTarget(false);
    return image;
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
        engine::Audio::SetBackend(engine::CreateSilentAudioBackend());
        IPlayerPrefs::Open(dir.path());
        ModelAssets::RegisterLoaders(PRESIDIUM_ASSETS_DIR);
        engine::Resources::RegisterAsset<SoundManager>(SoundManager::ResourceName,
                                                       SoundManager::FromClips({}));
        // Half-size pictures: the same canvas sizes, drawn faster. The HUD's
        // popups come along (the map announces a new area with one of them).
        PrepareHudContent(PRESIDIUM_ASSETS_DIR, 0.5);
        content::templates::RegisterMapTemplates();
        content::templates::RegisterTutorialTemplates();
        content::templates::RegisterDailyTemplates();
        content::templates::RegisterSettingsTemplates();
        content::templates::RegisterRateTemplates();
        AppSettings::openUrl() = [this](const std::string& address) { opened.push_back(address); };
        GameManager::SetState(GameState::None);
        // Consent given, unless a test asks for the first start's panel.
        IPlayerPrefs::SetInt(PrivacyStatement::KEY, 1);
    }

    ~ScreenFlowTest() override {
        app.reset();
        engine::Tween::KillAll();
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
        scene_parts::MainCamera();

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
        content::templates::BuildConsentPanel(canvasGo->transform());

        scene_parts::BoardManagers()->gameObject()->SetActive(true);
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
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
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
};

} // namespace maptest
