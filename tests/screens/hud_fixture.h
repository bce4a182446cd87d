/*
 * Runs the HUD and its popups on a live board inside a small scene put together in code. The
 * fixture's constructor opens the store, registers assets and popup templates and resets state
 * shared between tests, all before any scene object exists. Start then builds the scene, fills the
 * Hud struct and the stack, and steps the first frames. A record the game should load must
 * therefore go in through Saved before Start, while Data, TopFrame, NoFrame and the Hud accessors
 * need Start to have run.
 */
#pragma once
// The game screen reduced to what the HUD and its popups read: a store in a
// fresh folder, the game's themes, a canvas with a frame stack, the managers
// with a running board of bare cell views, the HUD components on plain
// labels and images, and plain popup templates holding each popup's fields.
// Pictures named by the content records are stand-ins whose name is their id.
// Analytics lines go to the test folder.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/SoundManager.h"
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "foundation/GameManager.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/BackgroundData.h"
#include "model/GameData.h"
#include "model/ModelAssets.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene_parts.h"
#include "screens/CharacterUpgradeButton.h"
#include "screens/CoinView.h"
#include "screens/GamePlayUI.h"
#include "screens/HudNames.h"
#include "screens/IncomeUpgradeButton.h"
#include "screens/LevelUpPopup.h"
#include "screens/LevelView.h"
#include "screens/NewAreaPopup.h"
#include "screens/NewCharacterPopup.h"
#include "screens/NotificationPopup.h"
#include "screens/RateMePopup.h"
#include "screens/TimeUpgradeButton.h"
#include "screens/UIManager.h"
#include "screens/WinPopup.h"
#include "screens/WorldAnchor.h"
#include "screens/YesNoPopup.h"
#include "ui/RippleButton.h"
#include "ui/StackUI.h"

namespace hudtest {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// The picture is a bare 4 x 4 image; its name is what identifies it when a test looks at an
// Image's sprite.
inline std::shared_ptr<engine::Sprite> NamedSprite(const std::string& name) {
    auto sprite = engine::Sprite::FromImage(engine::Image(4, 4));
    sprite->SetName(name);
    return sprite;
}

// Anchors on the parent's corners with no extra size make the rectangle fill its parent. A null
// parent makes a template root instead of a scene object.
inline RectTransform* Rect(const std::string& name, engine::Transform* parent) {
    auto* go = parent ? engine::GameObject::CreateWith<RectTransform>(name, parent)
                      : engine::GameObject::CreateTemplateWith<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}
inline Text* Label(const std::string& name, engine::Transform* parent) {
    return Rect(name, parent)->gameObject()->AddComponent<Text>();
}
inline Image* Picture(const std::string& name, engine::Transform* parent) {
    return Rect(name, parent)->gameObject()->AddComponent<Image>();
}

// The HUD as the tests reach it.
struct Hud {
    // These stay null until BuildHud sets them, and the accessors below go straight through them,
    // so they can be used once Start has run.
    GamePlayUI* panel = nullptr;
    CoinView* coins = nullptr;
    LevelView* levelView = nullptr;
    CharacterUpgradeButton* character = nullptr;
    TimeUpgradeButton* time = nullptr;
    IncomeUpgradeButton* income = nullptr;

    Text* Level() const { return panel->level.get(); }
    Image* Bar() const { return panel->process.get(); }
    engine::GameObject* Badge() const { return panel->newPresident.get(); }
    Text* Coins() const { return coins->text.get(); }
    // The level is shown in two places: this number and Ring belong to the badge, while Level and
    // Bar belong to the panel.
    Text* LevelNumber() const { return levelView->levelText.get(); }
    Image* Ring() const { return levelView->process.get(); }
};

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() {
        // Quiet logging is a global switch, so the destructor turns it back.
        engine::Log::SetQuiet(true);
        // The store opens on this test's own folder before any setting is written below, so
        // nothing carries over from another test's progress.
        IPlayerPrefs::Open(dir.path());
        // The loaders are registered before the themes are requested a few lines further on.
        ModelAssets::RegisterLoaders(PRESIDIUM_ASSETS_DIR);
        // A sound manager without clips answers for the resource, so no audio files are needed.
        engine::Resources::RegisterAsset<SoundManager>(SoundManager::ResourceName,
                                                       SoundManager::FromClips({}));
        for (const auto& theme : ThemeResource::Require().Themes()) {
            for (const auto& record : theme->sprites)
                engine::Resources::RegisterAsset<engine::Sprite>(record->icon, NamedSprite(record->icon));
            for (const auto& area : theme->backgroundDatas)
                engine::Resources::RegisterAsset<engine::Sprite>(area->logo, NamedSprite(area->logo));
        }
        RegisterPopups();
        // Analytics state is static and may be left from an earlier test. It is cleared and
        // started afresh, then pointed at the folder that Analytics reads from.
        engine::AnalyticsSdk::Reset();
        engine::AnalyticsSdk::Initialize({});
        engine::AnalyticsSdk::SetDataFolder(dir.path());
        // The game state is static too, so it has to be put back to its starting value for each
        // test.
        GameManager::SetState(GameState::None);
        // The rating prompt would open on every start at level 0; its test asks for it.
        Settings::SetRated(true);
    }
    ~ScreenTest() override {
        // The destructor's body runs before the members are destroyed, so running tweens are
        // stopped while the objects they may act on still exist.
        engine::Tween::KillAll();
        engine::AnalyticsSdk::Reset();
        engine::Log::SetQuiet(false);
    }

    // Builds the scene; the board starts itself in the first frame and the
    // screens draw one frame after they start.
    void Start() {
        BuildScene();
        // One frame starts the board, and the others let the screens start and then draw, so
        // labels and bars are filled in when Start returns.
        Frames(3);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            app.Step(1.0f / 60.0f);
    }
    // The cast drops the fraction and the extra frame makes up for it: 0.51 seconds gives 30 + 1 =
    // 31 frames, about 0.517 seconds.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }

    // Hands out the running board's record by reference, so it can be changed as well as read.
    // Without a game, a board or a record it throws, and the test fails with that message instead
    // of following a null pointer.
    GameData& Data() {
        SubGame* board = Game::Instance() ? Game::Instance()->SubGame() : nullptr;
        if (!board || !board->GameData()) throw std::logic_error("no running board");
        return *board->GameData();
    }
    ThemeResource& Themes() { return ThemeResource::Require(); }
    // Null both when the stack is empty and when the top frame is of another type; NoFrame tells
    // the two apart.
    template <class T> T* TopFrame() { return dynamic_cast<T*>(stack->Current()); }
    bool NoFrame() { return stack->Current() == nullptr; }

    // Stores a record for the current theme before the game starts.
    void Saved(const GameData& record) { Themes().CurrentTheme()->SetGameData(record); }

    // The analytics lines written so far, oldest first.
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> out;
        // The file is read from the start on each call, so later calls include earlier lines. If
        // it does not exist yet the result is empty.
        std::ifstream in(dir.path() / engine::AnalyticsSdk::kFileName);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    // Members are destroyed in reverse order: the application first, then the log capture, the
    // services and last this folder. Moving a declaration changes that order.
    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
    engine::LogCapture log;
    engine::Application app;
    StackUI* stack = nullptr;
    Hud hud;

  private:
    void BuildScene() {
        scene_parts::MainCamera();

        auto* canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        BuildHud(Rect("HUD", canvas->transform()));
        stack = Rect("StackUI", canvas->transform())->gameObject()->AddComponent<StackUI>();

        // The setting is written before the managers are created, so it is already in place when
        // they start.
        Settings::SetFirstPlay(true);
        GameManager* gm = scene_parts::BoardManagers();
        // The UI manager joins the list before the object is switched on below, so the list is
        // complete by the time the managers begin to work.
        gm->Managers().emplace_back(gm->gameObject()->AddComponent<UIManager>());
        gm->gameObject()->SetActive(true);
    }

    void BuildHud(engine::Transform* root) {
        hud.panel = Rect("GamePlayUI", root)->gameObject()->AddComponent<GamePlayUI>();
        engine::Transform* panel = hud.panel->transform();
        hud.panel->level = Label("LevelText", panel);
        hud.panel->process = Picture("ExpBar", panel);
        // A filled image shows the part given by its fill amount. It starts at 0, so a later value
        // has to come from the HUD's own code.
        hud.panel->process->SetType(Image::Type::Filled);
        hud.panel->process->SetFillAmount(0.0f);
        hud.panel->newPresident = Picture("NewBadge", panel)->gameObject();
        hud.panel->presidentInfo = Picture("AlbumIcon", panel)->gameObject();

        hud.coins = Rect("CoinCounter", panel)->gameObject()->AddComponent<CoinView>();
        hud.coins->text = Label("Amount", hud.coins->transform());
        // This object stands outside the canvas under a shared name constant, and its WorldAnchor
        // ties it to the counter on the canvas.
        auto* coinTarget = engine::GameObject::Create(hud_names::CoinTarget);
        coinTarget->AddComponent<WorldAnchor>()->target = hud.coins->transform();

        hud.levelView = Rect("LevelBadge", panel)->gameObject()->AddComponent<LevelView>();
        hud.levelView->levelText = Label("LevelNumber", hud.levelView->transform());
        hud.levelView->process = Picture("ExpRing", hud.levelView->transform());
        hud.levelView->process->SetType(Image::Type::Filled);
        hud.levelView->process->SetFillAmount(0.0f);
        // The trail is made as a template, so building the HUD puts no particle system into the
        // scene.
        engine::GameObject* trail = engine::GameObject::CreateTemplate("StarTrail");
        trail->AddComponent<engine::ParticleSystem>();
        hud.levelView->effectPrefab = trail;

        // The upgrade buttons take their object names from the same constants that taps use, so a
        // tap can find them by name.
        hud.character = Upgrade<CharacterUpgradeButton>(content::taps::kCharacterUpgradeButton, panel);
        hud.character->process = Picture("Avatar", hud.character->transform());
        hud.character->process->SetType(Image::Type::Filled);
        // The back picture keeps the default image type; only the avatar in front of it is filled
        // step by step.
        hud.character->processBg = Picture("AvatarBack", hud.character->transform());
        hud.time = Upgrade<TimeUpgradeButton>(content::taps::kTimeUpgradeButton, panel);
        hud.income = Upgrade<IncomeUpgradeButton>(content::taps::kIncomeUpgradeButton, panel);
    }

    // T must have the fields iconButton, active, disable, level and cost. The component sits on
    // the same object as its face image, with the two labels as children.
    template <class T> T* Upgrade(const std::string& name, engine::Transform* parent) {
        Image* face = Picture(name, parent);
        auto* button = face->gameObject()->AddComponent<T>();
        button->iconButton = face;
        // The two sprites differ by name, so a test can tell which state a button shows from its
        // face.
        button->active = NamedSprite("active");
        button->disable = NamedSprite("disable");
        button->level = Label("Level", face->transform());
        button->cost = Label("Cost", face->transform());
        return button;
    }

    // Plain templates: a backdrop, a panel and the popup's own fields.
    template <class T> static T* Frame(const std::string& type, engine::GameObject*& root) {
        // The new root is also handed back through the reference, replacing what the caller's
        // variable held.
        root = Rect(type, nullptr)->gameObject();
        auto* frame = root->AddComponent<T>();
        frame->fadeC = Picture("Fade", root->transform());
        frame->mainC = Rect("Panel", root->transform());
        // The path repeats the type name, as in WinPopup/WinPopup. Here the backdrop and the panel
        // are already set; the popup's own fields are filled in by the caller.
        engine::Resources::RegisterTemplate(type + "/" + type, root);
        return frame;
    }
    // Called from the constructor, so the templates are in place before Start lets the game show a
    // popup.
    static void RegisterPopups() {
        engine::GameObject* root = nullptr;
        auto* levelUp = Frame<LevelUpPopup>("LevelUpPopup", root);
        levelUp->level = Label("Level", levelUp->mainC.get());
        levelUp->bonus = Label("Bonus", levelUp->mainC.get());

        auto* president = Frame<NewCharacterPopup>("NewCharacterPopup", root);
        engine::GameObject* stand =
            engine::GameObject::Create("Model", Rect("Stage", president->mainC.get()));
        // Unlike the anchor of the coin counter this one gets no target, just a scale of 2. The
        // popup's parent field points at it.
        stand->AddComponent<WorldAnchor>()->worldScale = 2.0f;
        president->parent = stand->transform();
        president->name = Label("Name", president->mainC.get());
        president->info = Label("Info", president->mainC.get());
        president->index = Label("Index", president->mainC.get());

        Frame<NewAreaPopup>("NewAreaPopup", root)->logo = Picture("Logo", root->transform());
        // This popup and the next get nothing beyond the backdrop and panel that Frame provides.
        Frame<WinPopup>("WinPopup", root);
        Frame<RateMePopup>("RateMePopup", root);

        auto* yesNo = Frame<YesNoPopup>("YesNoPopup", root);
        yesNo->title = Label("Title", yesNo->mainC.get());
        // The two buttons carry the names that taps look for. The caption hangs under the yes
        // button, and the no button has none.
        yesNo->buttonYes = Rect(content::taps::kYesButton, yesNo->mainC.get())->gameObject();
        yesNo->yesText = Label("Caption", yesNo->buttonYes->transform());
        yesNo->buttonNo = Rect(content::taps::kNoButton, yesNo->mainC.get())->gameObject();

        auto* note = Frame<NotificationPopup>("NotificationPopup", root);
        note->title = Label("Title", note->mainC.get());
        note->status = Label("Status", note->mainC.get());
        note->confirmButton =
            Picture("ConfirmButton", note->mainC.get())->gameObject()->AddComponent<RippleButton>();
    }
};

} // namespace hudtest
