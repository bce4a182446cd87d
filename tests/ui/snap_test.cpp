#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/input/Input.h"
#include "table_fixture.h"
#include "ui/FixCellView.h"

using tabletest::ListSource;
using Dir = TableView::Direction;

namespace {

// Rows (or columns) 200 long under a viewport 600 long on the scroll axis,
// with the centre point in the middle of the viewport.
class SnapTest : public tabletest::TableFixture {
  protected:
    void BuildSnap(Dir dir) {
        const bool vertical = dir == Dir::Verical;
        Build({{20, 0, 200, 0}}, dir, vertical ? glm::vec2(600, 600) : glm::vec2(600, 300));
        centre = uitest::MakeRect("centre", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        snap = view->gameObject()->AddComponent<FixCellView>();
        snap->pointCenter = centre;
        snap->OnScroll.AddListener([this](const FixCellView::Cells& cells) {
            ASSERT_FALSE(cells.empty());
            nearest = cells.front();
        });
        Run(0.5f); // the snap after activation
    }
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }
    float Along() const {
        const glm::vec2 p = content->anchoredPosition();
        return table->direction == Dir::Verical ? p.y : p.x;
    }
    void Release() {
        const glm::vec2 inside{400, 1350};
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, inside);
        Step();
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, inside);
        Step();
    }
    // The cell whose centre is nearest the centre point, found the long way.
    engine::Transform* Nearest() const {
        engine::Transform* best = nullptr;
        float bestDistance = 1e30f;
        for (const auto& cell : table->VisibleCells()) {
            const glm::vec3 p = cell->transform()->position();
            const bool vertical = table->direction == Dir::Verical;
            const glm::vec2 c = vertical ? glm::vec2(p.x, p.y - 100) : glm::vec2(p.x + 100, p.y);
            const glm::vec3 q = centre->position();
            const float d = glm::distance(c, glm::vec2(q.x, q.y));
            if (d < bestDistance) {
                bestDistance = d;
                best = cell->transform();
            }
        }
        return best;
    }

    engine::ui::RectTransform* centre = nullptr;
    FixCellView* snap = nullptr;
    engine::Ref<engine::Transform> nearest;
};

TEST_F(SnapTest, StartingSetsFreeMovementAndSnapsTheNearestCell) {
    BuildSnap(Dir::Verical);
    EXPECT_EQ(scroll->movementType(), engine::ui::ScrollRect::MovementType::Unrestricted);
    EXPECT_FALSE(scroll->inertia());
    EXPECT_FLOAT_EQ(snap->RowSize(), 100.0f);
    // Row 1 (200..400 of 0..600) is centred from the start, so nothing moves.
    EXPECT_NEAR(Along(), 0.0f, 0.1f);
}

TEST_F(SnapTest, ReleasingGlidesTheContentBackBySixthsOfTheWay) {
    BuildSnap(Dir::Verical);
    ScrollTo(30); // row 1's centre is now 30 above the centre point
    const float start = Along();
    Release();
    // 60 frames a second at speed 10: every step covers a sixth of what is left.
    EXPECT_NEAR(start - Along(), 30.0f / 6.0f, 1e-3f);
    float remaining = Along() - (start - 30.0f);
    for (int i = 0; i < 5; ++i) {
        Step();
        const float now = Along() - (start - 30.0f);
        EXPECT_NEAR(now, remaining * 5.0f / 6.0f, 1e-3f);
        remaining = now;
    }
    Run(2.0f);
    EXPECT_NEAR(Along(), start - 30.0f, 0.1f);
    EXPECT_FALSE(snap->Gliding());
}

TEST_F(SnapTest, TouchingDuringAGlideStopsIt) {
    BuildSnap(Dir::Verical);
    ScrollTo(60);
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, {400, 1350});
    Step();
    engine::Input::InjectTouch(0, engine::TouchPhase::Ended, {400, 1350});
    Step(3);
    ASSERT_TRUE(snap->Gliding());
    engine::Input::InjectTouch(0, engine::TouchPhase::Began, {400, 1350});
    Step();
    const float held = Along();
    EXPECT_FALSE(snap->Gliding());
    Step(10);
    EXPECT_FLOAT_EQ(Along(), held);
    EXPECT_GT(held, 1.0f) << "stopped on its way, short of the cell";
}

TEST_F(SnapTest, TheNearestCellComesFirstInBothDirections) {
    for (Dir dir : {Dir::Verical, Dir::Horizontal}) {
        BuildSnap(dir);
        for (float offset : {0.0f, 90.0f, 110.0f, 333.0f, 1250.0f}) {
            ScrollTo(offset);
            Step(); // the table recycles after the picker has looked: look again
            ASSERT_TRUE(nearest);
            EXPECT_EQ(nearest.get(), Nearest()) << "at " << offset;
            EXPECT_EQ(snap->CellViews().front().get(), nearest.get());
        }
        engine::DestroyImmediate(view->gameObject());
    }
}

TEST_F(SnapTest, HorizontalPickersSnapAlongX) {
    BuildSnap(Dir::Horizontal);
    ScrollTo(170); // column 2 (400..600) has its centre 30 left of the point at 300
    Release();
    Run(2.0f);
    EXPECT_NEAR(Along(), -200.0f, 0.1f);
}

} // namespace
