#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ScrollRect.h"
#include "ui_test_util.h"

using engine::TouchPhase;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;
using uitest::MakeRect;

namespace {

// A 400 × 400 viewport centred at (500, 500) over a 1200-tall content whose
// top starts at the viewport's top (vertical position 1).
class ScrollRectTest : public uitest::UiFixture {
  protected:
    ScrollRectTest() {
        view = MakeRect("view", root, {0, 0}, {0, 0}, {0.5f, 0.5f}, {500, 500}, {400, 400});
        view->gameObject()->AddComponent<engine::ui::Image>();
        content = MakeRect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        Step();
    }
    // Presses at y0, crosses the drag threshold at once, then moves to each y in turn.
    void Drag(float y0, std::initializer_list<float> ys, bool release = true) {
        Touch(0, TouchPhase::Began, {500, y0});
        Touch(0, TouchPhase::Moved, {500, y0 - 10});
        float last = y0 - 10;
        for (float y : ys) {
            Touch(0, TouchPhase::Moved, {500, y});
            last = y;
        }
        if (release) Touch(0, TouchPhase::Ended, {500, last});
    }
    float y() const { return content->anchoredPosition().y; }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

} // namespace

TEST_F(ScrollRectTest, ClampedStopsAtTheEnds) {
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag(600, {290}, false); // pulls the top end down, past where it may go
    EXPECT_FLOAT_EQ(y(), 0.0f);
    Touch(0, TouchPhase::Moved, {500, 2000}); // far up: stops at the bottom end (1200 − 400)
    EXPECT_FLOAT_EQ(y(), 800.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, ElasticGivesWayLessThanTheFingerAndSpringsBack) {
    scroll->SetMovementType(ScrollRect::MovementType::Elastic);
    scroll->SetInertia(false);
    Drag(600, {290}, false);
    // 300 past the end against a 400 view: (1 − 1 / (300 × 0.55 / 400 + 1)) × 400 = 116.8 of it shows.
    EXPECT_NEAR(y(), -116.81f, 0.05f);
    Touch(0, TouchPhase::Ended, {500, 290});
    float previous = y();
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_GE(y(), previous - 1e-3f) << "moves back towards the end, never away";
        previous = y();
    }
    EXPECT_NEAR(y(), 0.0f, 0.5f) << "back within half a second";
}

TEST_F(ScrollRectTest, InertiaCarriesTheFlingAndDeceleratesByTheRatePerSecond) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    Drag(300, {310, 330, 350, 370, 390, 410, 430, 450}, true);
    const float atRelease = scroll->velocity().y;
    EXPECT_GT(atRelease, 500.0f);
    const float released = y();
    Step(60);
    EXPECT_GT(y(), released + 100.0f) << "keeps going after the finger left";
    // 0.135 of the speed is left after one second (60 steps of 1/60 s).
    EXPECT_NEAR(scroll->velocity().y / atRelease, 0.135f, 0.005f);

    // Touching the list again stops it at once.
    Touch(0, TouchPhase::Began, {500, 500});
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContent) {
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(y(), 600.0f, 0.01f); // 0.25 from the bottom of 800 scrollable
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
    // A content smaller than the view counts as the view's size: nothing to scroll.
    content->SetSizeDelta({0, 100});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}
