/*
 * Checks the pointer queries of InputUtils against injected touches and mouse buttons, over the
 * board and over a button image, and then the on-screen log of IDebug. Injected input is seen
 * after Step, which runs one frame of 1/60 s, so the tests inject, step and then ask.
 */
#include <gtest/gtest.h>

#include "foundation/IDebug.h"
#include "foundation/InputUtils.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

using engine::TouchPhase;
using engine::ui::RectTransform;

// A 1080 x 1920 screen with a canvas at scale 1, an event system and one
// button-sized image.
class InputUtilsTest : public ::testing::Test {
protected:
  InputUtilsTest() {
    engine::ui::UISystem::Install(app);
    auto *canvasGo = engine::GameObject::CreateWith<RectTransform>("Canvas");
    auto *canvas = canvasGo->AddComponent<engine::ui::Canvas>();
    auto *button = engine::GameObject::CreateWith<RectTransform>(
        "button", canvas->rectTransform());
    auto *rt = static_cast<RectTransform *>(button->transform());
    // Anchored to the canvas corner with a centred pivot, the 300 x 150 image spans x 390 to 690
    // and y 25 to 175. So onButton is its centre, and onBoard at y 960 lies well clear of it.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({540, 100});
    rt->SetSizeDelta({300, 150});
    button->AddComponent<engine::ui::Image>();
    engine::GameObject::Create("EventSystem")
        ->AddComponent<engine::ui::EventSystem>();
    Step();
  }
  void Step() { app.Step(1.0f / 60.0f); }

  engine::Application app;
  const glm::vec2 onButton{540, 100};
  const glm::vec2 onBoard{540, 960};
};

TEST_F(InputUtilsTest, ATouchCountsOnlyWhenAloneAndOffTheInterface) {
  engine::Input::InjectTouch(1, TouchPhase::Began, onBoard);
  Step();
  EXPECT_TRUE(InputUtils::PointerDown());
  EXPECT_TRUE(InputUtils::PointerOverNothing(TouchPhase::Began));
  EXPECT_TRUE(InputUtils::PointerOverNothing(engine::Input::GetTouch(0),
                                             TouchPhase::Began));

  // A second finger just began: two touches, so no drag starts.
  engine::Input::InjectTouch(2, TouchPhase::Began, {200, 900});
  Step();
  EXPECT_EQ(engine::Input::touchCount(), 2);
  EXPECT_FALSE(InputUtils::PointerDown());
  engine::Input::InjectTouch(2, TouchPhase::Ended, {200, 900});
  engine::Input::InjectTouch(1, TouchPhase::Ended, onBoard);
  // The first step delivers the Ended phases; the second gives the touches a frame to leave, so
  // that the next one is alone.
  Step();
  Step();

  engine::Input::InjectTouch(3, TouchPhase::Began, onButton);
  Step();
  // This touch is alone, so the button under it is what makes the answers false. The release over
  // the button is refused in the same way.
  EXPECT_FALSE(InputUtils::PointerDown());
  EXPECT_FALSE(InputUtils::PointerOverNothing(TouchPhase::Began));
  engine::Input::InjectTouch(3, TouchPhase::Ended, onButton);
  Step();
  EXPECT_FALSE(InputUtils::PointerUp());
  Step();

  // The counterpart of touch 3: the same sequence off the interface does report a release.
  engine::Input::InjectTouch(4, TouchPhase::Began, onBoard);
  Step();
  engine::Input::InjectTouch(4, TouchPhase::Ended, onBoard);
  Step();
  EXPECT_TRUE(InputUtils::PointerUp());
}

TEST_F(InputUtilsTest, ThePrimaryButtonHeldAndReleased) {
  engine::Input::InjectMouseButton(0, true, onBoard);
  Step();
  EXPECT_TRUE(InputUtils::PointerHoldOverNothing());
  engine::Input::InjectMouseButton(0, false, onBoard);
  Step();
  // On the release frame the button counts as up and no longer as held.
  EXPECT_TRUE(InputUtils::PointerUpOverNothing());
  EXPECT_FALSE(InputUtils::PointerHoldOverNothing());

  engine::Input::InjectMouseButton(0, true, onButton);
  Step();
  EXPECT_FALSE(InputUtils::PointerHoldOverNothing());
  engine::Input::InjectMouseButton(0, false, onButton);
  Step();
  EXPECT_FALSE(InputUtils::PointerUpOverNothing());
}

TEST_F(InputUtilsTest, DebugLogAppendsLinesToItsText) {
  engine::LogCapture capture;
  EXPECT_NO_THROW(
      IDebug::Instance()->Log("nowhere")); // detached logger: nothing happens

  auto *go = engine::GameObject::CreateWith<RectTransform>("debug");
  // Inactive while it is filled, so showLog is already set when activation decides whether the
  // text is shown.
  go->SetActive(false);
  auto *text = go->AddComponent<engine::ui::Text>();
  text->SetText("start\n");
  auto *debug = go->AddComponent<IDebug>();
  debug->showLog = true;
  go->SetActive(true);
  EXPECT_EQ(IDebug::Instance(), debug);
  EXPECT_TRUE(text->enabled());
  IDebug::Instance()->Log("a");
  IDebug::Instance()->Log("b");
  // Log keeps what the text held and adds a newline after each message.
  EXPECT_EQ(text->text(), "start\na\nb\n");

  debug->showLog = false;
  // Switching the object off and on makes the changed flag take effect on the text.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FALSE(text->enabled());
}

} // namespace
