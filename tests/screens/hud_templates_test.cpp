// The real HUD and popup templates, driven by taps on the objects the play
// scripts name: each button must reach the copy it belongs to, not the template.
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>

#include "audio/SoundManager.h"
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/UiKit.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/Logic.h"
#include "model/ModelAssets.h"
#include "model/ThemeResource.h"
#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene_parts.h"
#include "screens/LevelUpPopup.h"
#include "screens/NewAreaPopup.h"
#include "screens/NewCharacterPopup.h"
#include "screens/NotificationPopup.h"
#include "screens/WinPopup.h"
#include "screens/YesNoPopup.h"
#include "ui/StackUI.h"

using namespace content::taps;

namespace {

using engine::ui::RectTransform;

// Each test gets a whole scene from the constructor: canvas, event system, HUD, popup stack and a
// running board. Nothing moves by itself afterwards; time passes only when Frames, Run, Tap or
// Open step the application. The helpers find objects by name, so a test exercises the same
// hierarchy that a finger would reach.
class HudTemplateTest : public ::testing::Test {
  protected:
    HudTemplateTest() {
        engine::Log::SetQuiet(true);
        IPlayerPrefs::Open(dir.path());
        ModelAssets::RegisterLoaders(PRESIDIUM_ASSETS_DIR);
        engine::Resources::RegisterAsset<SoundManager>(SoundManager::ResourceName,
                                                       SoundManager::FromClips({}));
        // Half-size pictures: the same canvas sizes, drawn faster.
        PrepareHudContent(PRESIDIUM_ASSETS_DIR, 0.5);
        // With the rated flag set, no rating prompt can join a level-up popup and cover the button
        // a test wants to tap.
        Settings::SetRated(true);
        Settings::SetFirstPlay(true);
        GameManager::SetState(GameState::None);

        scene_parts::MainCamera();
        auto* canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
        engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        BuildHud(Stretched("HUD", canvas->transform()));
        stack = Stretched("StackUI", canvas->transform())->gameObject()->AddComponent<StackUI>();

        // The board is switched on last, when the HUD and the popup stack already exist, and three
        // frames pass before a test body reads the game through Data().
        scene_parts::BoardManagers()->gameObject()->SetActive(true);
        Frames(3);
    }
    // A destructor body runs before the members are destroyed, so the tweens are stopped while the
    // application is still there. The quiet flag is global and has to be put back for other tests.
    ~HudTemplateTest() override {
        engine::Tween::KillAll();
        engine::Log::SetQuiet(false);
    }

    static RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
        auto* rt = static_cast<RectTransform*>(
            engine::GameObject::CreateWith<RectTransform>(name, parent)->transform());
        // Anchors on opposite corners with no extra size make the rectangle equal to its parent,
        // whatever size the canvas scaler gives it.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        return rt;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Step(1.0f / 60.0f);
    }
    // The cast cuts the fraction off and the extra frame makes up for it, so at least the
    // requested time passes: Run(0.3f) steps 18 + 1 = 19 frames, about 0.317 seconds.
    void Run(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }
    GameData& Data() { return *Game::Instance()->SubGame()->GameData(); }

    // The object named `name` under the top frame, else anywhere in the scene.
    engine::GameObject* Named(const std::string& name) {
        // With nothing on the stack the cast gives null and the search goes straight to the whole
        // scene.
        if (auto* frame = dynamic_cast<MonoFrame*>(stack->Current()))
            if (engine::GameObject* hit = Under(frame->transform(), name)) return hit;
        return engine::GameObject::Find(name);
    }
    // Depth first, a parent before its children, and the first match wins. The active flag is not
    // looked at, so hidden objects are found too; the check on the hidden No button depends on
    // that.
    static engine::GameObject* Under(engine::Transform* t, const std::string& name) {
        if (t->gameObject()->name() == name) return t->gameObject();
        for (engine::Transform* c : t->children())
            if (engine::GameObject* hit = Under(c, name)) return hit;
        return nullptr;
    }
    // A finger's tap on the middle of the named object.
    void Tap(const std::string& name) {
        engine::GameObject* go = Named(name);
        // A fatal assertion leaves only Tap, not the calling test, which carries on with its next
        // line.
        ASSERT_NE(go, nullptr) << name;
        glm::vec3 corners[4];
        static_cast<RectTransform*>(go->transform())->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal, so their average is the centre: (100, 200) and (300, 260)
        // give (200, 230).
        const glm::vec2 at = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, at);
        // The press needs a frame of its own, or the release would overwrite or join it before the
        // event system had looked. The second frame lets the click be handled before Tap returns.
        Frames(1);
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        Frames(1);
    }
    std::string TextUnder(const std::string& object, const std::string& child) {
        return Named(object)
            ->transform()
            ->Find(child)
            ->gameObject()
            ->GetComponent<engine::ui::Text>()
            ->text();
    }
    // Returns null when the frame on top after the opening time is not a T, so callers that use
    // the result check it first.
    template <class T> T* Open() {
        stack->Show<T>(std::any{}, false, true);
        Run(0.3f);
        return dynamic_cast<T*>(stack->Current());
    }

    // The order of these members matters. They are destroyed in reverse, so the application goes
    // first and the folder last, and all exist before the constructor body asks for the folder's
    // path.
    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
    engine::LogCapture log;
    engine::Application app;
    // Borrowed from its game object, which owns the component; the fixture never deletes it.
    StackUI* stack = nullptr;
};

TEST_F(HudTemplateTest, TappingAnUpgradeButtonBuysItsUpgrade) {
    // Exactly the price, so the purchase must succeed with nothing to spare, and no coins are left
    // over to pay for the next one.
    Data().SetCoin(Logic::GetCostTime(0));
    EXPECT_EQ(TextUnder(kTimeUpgradeButton, "Price/Amount"), Logic::GetCostTime(0).FormattedString());
    Tap(kTimeUpgradeButton);
    EXPECT_EQ(Data().timeLevel, 1);
    // The label counts from one while the stored level counts from zero.
    EXPECT_EQ(TextUnder(kTimeUpgradeButton, "Level"), "LEVEL 2");

    Data().SetCoin(Logic::GetCostIncome(0));
    Tap(kIncomeUpgradeButton);
    EXPECT_EQ(Data().incomeLevel, 1);
    Data().SetCoin(Logic::GetCostCharacter(0));
    Tap(kCharacterUpgradeButton);
    EXPECT_EQ(Data().characterLevel, 1);
    EXPECT_EQ(TextUnder("CoinCounter", "Amount"), SecuredDouble(0).FormattedString());
}

TEST_F(HudTemplateTest, TheAlbumButtonClearsTheNewPresidentBadge) {
    EventDispatcher::Instance().Dispatch(EventKey::NEW_PET);
    engine::GameObject* badge = Named(kAlbumButton)->transform()->Find("NewBadge")->gameObject();
    EXPECT_TRUE(badge->activeSelf());
    Tap(kAlbumButton);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(Settings::NewPresident());
}

TEST_F(HudTemplateTest, EveryProgressPopupClosesWithItsCloseButton) {
    // The assertion returns from the lambda alone, so one popup that fails to open does not keep
    // the others from being tried. An empty stack at the end also means the next popup starts with
    // nothing beneath it.
    auto closes = [this](auto* popup, const char* type) {
        ASSERT_NE(popup, nullptr) << type;
        Tap(kCloseButton);
        Run(0.3f);
        EXPECT_EQ(stack->Current(), nullptr) << type;
    };
    closes(Open<LevelUpPopup>(), "LevelUpPopup");
    closes(Open<NewCharacterPopup>(), "NewCharacterPopup");
    closes(Open<NewAreaPopup>(), "NewAreaPopup");
    closes(Open<WinPopup>(), "WinPopup");
    closes(Open<YesNoPopup>(), "YesNoPopup");
    closes(Open<NotificationPopup>(), "NotificationPopup");
}

TEST_F(HudTemplateTest, TheCollectButtonPaysTheBonusOnce) {
    // One point below the limit, so the single point added next raises the level and brings up the
    // popup with the Collect button.
    Data().currentExp = Data().CurrentExpMax() - 1;
    Data().AddExp(1);
    Run(0.3f);
    // Read after the level rise, so that the difference at the end is the bonus and nothing else.
    const double before = Data().Coin().Value();
    Tap(kCollectButton);
    // The second tap comes before the closing time has been run, as from an impatient player, and
    // must not pay again.
    Tap(kCollectButton);
    Run(0.3f);
    EXPECT_EQ(stack->Current(), nullptr);
    EXPECT_DOUBLE_EQ(Data().Coin().Value(), before + Logic::GetLevelUpBonus(0).Value());
}

TEST_F(HudTemplateTest, TheGoButtonOpensTheNextTheme) {
    Open<WinPopup>();
    Tap(kGoButton);
    Run(0.3f);
    EXPECT_EQ(ThemeResource::Require().CurrentThemeIndex(), 1);
}

TEST_F(HudTemplateTest, TheYesNoPopupShowsOnlyItsConfirmButtonCaptionedOK) {
    YesNoPopup* popup = nullptr;
    // This form of Show hands the new frame back through its first argument, so its content can be
    // set before a frame is stepped.
    stack->Show<YesNoPopup>(popup, std::any{}, false, false);
    ASSERT_NE(popup, nullptr);
    // The missing second caption is what hides the No button. Both trailing arguments are null,
    // and the Yes button must still close the popup.
    popup->SetContent("OK", std::nullopt, "President Max!", nullptr, nullptr);
    Run(0.3f);
    EXPECT_EQ(TextUnder("Ribbon", "Title"), "President Max!");
    EXPECT_EQ(TextUnder(kYesButton, "Caption"), "OK");
    EXPECT_FALSE(Named(kNoButton)->activeSelf());
    Tap(kYesButton);
    Run(0.3f);
    EXPECT_EQ(stack->Current(), nullptr);
}

} // namespace
