/*
 * Tests two small widgets: a switch that shows its state in text and colours, and a tooltip that
 * shows for a set time. The toggle tests go through activation and clicks, the two moments when
 * the switch refreshes what it shows. The tooltip tests step game time to let a tip run out, and
 * send events that hide it early. The completion callback must run when the time is up, but not
 * when a tip is cut short.
 */
#include <gmock/gmock.h>

#include <string>

#include "UiTestFixture.h"
#include "foundation/EventDispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/Toggle.h"
#include "ui/Tooltip.h"

namespace {

using engine::ui::RectTransform;

// Keeps the state in a plain flag and counts the writes, so a test can tell a click that sets the
// state once from one that sets it repeatedly.
struct FlagToggle : engine::Copyable<FlagToggle, Toggle> {
    bool on = true;
    int sets = 0;
    bool IsOn() const override { return on; }
    void SetIsOn(bool v) override {
        on = v;
        ++sets;
    }
};

class ToggleTest : public UiTest {
  protected:
    ToggleTest() {
        engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>("Switch");
        // Inactive while it is wired: the state is first shown on activation, which needs the
        // image, text and colours in place.
        go->SetActive(false);
        toggle = go->AddComponent<FlagToggle>();
        toggle->image = engine::GameObject::CreateWith<RectTransform>("Face", go->transform())
                            ->AddComponent<engine::ui::Image>();
        toggle->text = engine::GameObject::CreateWith<RectTransform>("Label", go->transform())
                           ->AddComponent<engine::ui::Text>();
        // All four colours differ, so mixing up on with off or image with text would fail a check.
        toggle->imageOn = engine::Color::Hex(0x3CB371);
        toggle->imageOff = engine::Color::Hex(0x9E9E9E);
        toggle->textOn = engine::Color::Hex(0xFFFFFF);
        toggle->textOff = engine::Color::Hex(0x424242);
    }
    void ExpectShows(bool on) {
        EXPECT_EQ(toggle->text->text(), on ? "ON" : "OFF");
        EXPECT_EQ(toggle->image->color(), on ? toggle->imageOn : toggle->imageOff);
        EXPECT_EQ(toggle->text->color(), on ? toggle->textOn : toggle->textOff);
    }
    FlagToggle* toggle = nullptr;
};

TEST_F(ToggleTest, ShowsItsStateOnActivationAndAClickFlipsItThroughOneSet) {
    toggle->gameObject()->SetActive(true);
    ExpectShows(true);

    toggle->OnClick();
    EXPECT_EQ(toggle->sets, 1);
    EXPECT_FALSE(toggle->on);
    ExpectShows(false);

    // A state changed elsewhere shows the next time the switch becomes active.
    toggle->gameObject()->SetActive(false);
    // Writes the flag directly, past SetIsOn, so the switch cannot know of the change until it is
    // activated again. The count of sets therefore stays at 1.
    toggle->on = true;
    toggle->gameObject()->SetActive(true);
    ExpectShows(true);
    EXPECT_EQ(toggle->sets, 1);
}

class TooltipTest : public UiTest {
  protected:
    TooltipTest() {
        engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>("Tooltip");
        tip = go->AddComponent<Tooltip>();
        engine::GameObject* bubble = engine::GameObject::CreateWith<RectTransform>("Bubble", go->transform());
        tip->tooltip = static_cast<RectTransform*>(bubble->transform());
        tip->content = engine::GameObject::CreateWith<RectTransform>("Label", bubble->transform())
                           ->AddComponent<engine::ui::Text>();
        engine::GameObject* point = engine::GameObject::CreateWith<RectTransform>("Point", go->transform());
        // The offset tells the point from the tooltip's own position: with the tooltip at y 300
        // the point must be at 260.
        point->transform()->SetLocalPosition({0.0f, -40.0f, 0.0f});
        tip->point = static_cast<RectTransform*>(point->transform());
        bubble->SetActive(false);
        point->SetActive(false);
    }
    // Reads the bubble's own active flag, which does not depend on whether the tooltip above it is
    // active.
    bool BubbleShown() const { return tip->tooltip->gameObject()->activeSelf(); }
    bool PointShown() const { return tip->point->gameObject()->activeSelf(); }

    Tooltip* tip = nullptr;
    int completed = 0;
};

TEST_F(TooltipTest, ShowsTheTextAtThePointForItsTimeThenHidesAndCompletes) {
    EXPECT_EQ(Tooltip::Instance(), tip);
    const glm::vec3 target{120.0f, 300.0f, 0.0f};
    tip->Show("Merge two equal presidents", target, 1.0f, [this] { ++completed; });
    EXPECT_TRUE(BubbleShown());
    EXPECT_TRUE(PointShown());
    EXPECT_EQ(tip->content->text(), "Merge two equal presidents");
    EXPECT_EQ(tip->transform()->position(), target);

    // A request while the bubble shows is ignored.
    tip->Show("other", {0, 0, 0}, 0.1f, [this] { completed += 100; });
    EXPECT_EQ(tip->content->text(), "Merge two equal presidents");

    // Three frames are 0.05 seconds, well inside the tip's one second.
    Frames(3);
    EXPECT_FLOAT_EQ(tip->point->position().x, target.x);
    EXPECT_FLOAT_EQ(tip->point->position().y, target.y - 40.0f);
    EXPECT_TRUE(BubbleShown());

    Run(1.0f);
    EXPECT_FALSE(BubbleShown());
    EXPECT_FALSE(PointShown());
    EXPECT_EQ(completed, 1);
}

TEST_F(TooltipTest, AMergeOrADeletionHidesItAtOnceWithoutCompleting) {
    // The same tooltip serves both events, so the second round also shows that it accepts a new
    // tip after being cut short.
    for (EventKey key : {EventKey::DO_MERGE, EventKey::DELETE_PET}) {
        SCOPED_TRACE(EventKeyName(key));
        completed = 0;
        tip->Show("tip", {10.0f, 10.0f, 0.0f}, 0.5f, [this] { ++completed; });
        Frames(2);
        // The tip must be hidden within the dispatch itself, as no frame is stepped before the
        // checks.
        EventDispatcher::Instance().Dispatch(key);
        EXPECT_FALSE(BubbleShown());
        EXPECT_FALSE(PointShown());
        // Runs past the tip's 0.5 seconds, when a timer that was still alive would have called the
        // callback.
        Run(1.0f);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(TooltipTest, StopsListeningWhileInactive) {
    tip->gameObject()->SetActive(false);
    tip->tooltip->gameObject()->SetActive(true); // shown by hand under an inactive tooltip
    EventDispatcher::Instance().Dispatch(EventKey::DO_MERGE);
    EXPECT_TRUE(BubbleShown());
    // Activation makes the tooltip listen again, so the same event that was missed before now
    // hides the bubble.
    tip->gameObject()->SetActive(true);
    EventDispatcher::Instance().Dispatch(EventKey::DO_MERGE);
    EXPECT_FALSE(BubbleShown());
}

} // namespace
