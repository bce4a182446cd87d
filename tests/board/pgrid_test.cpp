/*
 * Checks where a grid places its children and how many points the outline helpers return. The grid
 * tests build a parent with plain children, sort it once and read the positions back.
 */
#include <gtest/gtest.h>

#include "board/Drawer.h"
#include "board/PGrid.h"
#include "platform/core/Application.h"

using namespace engine;

namespace {
PGrid* MakeGrid(int children) {
    auto* go = GameObject::Create("SubGame");
    for (int i = 0; i < children; ++i)
        GameObject::Create("cell", go->transform());
    return go->AddComponent<PGrid>();
}
} // namespace

TEST(PGridTest, BoardOfSixteenMatchesTheLayoutTable) {
    Application app;
    PGrid* g = MakeGrid(16);
    // Columns lie 1 + 1.4 = 2.4 apart and rows 1 + 2.2 = 3.2, centred on zero. The first child is
    // at (-1.5 * 2.4, -1.5 * 3.2) = (-3.6, -4.8), and later rows go up.
    g->SortColumn(4, false, 1.4f, 2.2f);
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Column(), 4);
    const float xs[4] = {-3.6f, -1.2f, 1.2f, 3.6f};
    const float ys[4] = {-4.8f, -1.6f, 1.6f, 4.8f};
    for (int i = 0; i < 16; ++i) {
        const glm::vec3 p = g->transform()->GetChild(i)->position();
        EXPECT_NEAR(p.x, xs[i % 4], 1e-5f) << i;
        EXPECT_NEAR(p.y, ys[i / 4], 1e-5f) << i;
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST(PGridTest, PartialLastRowIsShiftedAndCentred) {
    Application app;
    PGrid* g = MakeGrid(17);
    g->SortColumn(4, false, 1.4f, 2.2f);
    EXPECT_EQ(g->Row(), 5);
    const glm::vec3 p = g->transform()->GetChild(16)->position();
    EXPECT_NEAR(p.x, -2.1f, 1e-5f);
    // Five rows centre on row 2, so row 4 is at 2 * 3.2 = 6.4.
    EXPECT_NEAR(p.y, 6.4f, 1e-5f);
}

TEST(DrawerTest, OutlineSizes) {
    EXPECT_EQ(Drawer::Circle(1, {}).size(), 360u);
    EXPECT_EQ(Drawer::Ellipse(1, 2, 0, 0, 0, 8).size(), 9u);
    auto s = Drawer::SuperEllipse(4, 1, 1, 2, 3, {});
    ASSERT_EQ(s.size(), 5u);
    // Four steps make a quarter turn each: point 0 lies on the x axis at 2, point 1 on the z axis
    // at 3.
    EXPECT_NEAR(s[0].x, 2.0f, 1e-5f);
    EXPECT_NEAR(s[1].z, 3.0f, 1e-5f);
}
