// Camera size from the screen, the background fill and grid points.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/CameraController.h"
#include "board/FillToScreen.h"
#include "board/Grid.h"
#include "board/ScreenFollower.h"

namespace board_test {
namespace {

// A screen in pixels and the orthographic size, half the view's height in units, expected for it.
struct ScreenCase {
    int w, h;
    float size;
};

class CameraSizeTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraSizeTest, OrthographicSizeFollowsTheScreenProportions) {
    const ScreenCase& c = GetParam();
    engine::Application app;
    // Set before the step, because the controller takes the screen's proportions when it starts.
    engine::Screen::SetSize(c.w, c.h);
    auto* go = engine::GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetMain(true);
    go->AddComponent<CameraController>();
    app.Step(1.0f / 60.0f); // Resize runs when the component starts
    EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-5f) << c.w << "x" << c.h;
}

// Taller screens get more than the 9:16 width needs: at 1080x2160 that would be 9.6 × 2160 / 1920
// = 10.8, but 10.861539 is expected. The wider 3:4 screen stays at 9.6.
INSTANTIATE_TEST_SUITE_P(Screens, CameraSizeTest,
                         ::testing::Values(ScreenCase{1080, 1920, 9.6f}, ScreenCase{1080, 2160, 10.861539f},
                                           ScreenCase{1080, 2340, 11.947223f}, ScreenCase{1536, 2048, 9.6f}));

TEST(FillToScreenTest, StretchesTheSpriteOverTheCamerasView) {
    engine::Application app;
    engine::Screen::SetSize(1080, 2160);
    auto* camGo = engine::GameObject::Create("Main Camera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(10.0f);
    auto* go = engine::GameObject::Create("Background");
    // Kept inactive while it is put together, so the sprite is in place when the fill first runs.
    go->SetActive(false);
    go->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture("bg")); // 2 × 2 px: 0.02 units
    go->AddComponent<FillToScreen>();
    go->SetActive(true);
    // No frame is stepped, so activation alone must set the scale. A size of 10 means a view 20
    // units high and, at 1080:2160, 10 wide.
    const glm::vec3 scale = go->transform()->localScale();
    EXPECT_NEAR(scale.x, 10.0f / 0.02f, 1e-2f);
    EXPECT_NEAR(scale.y, 20.0f / 0.02f, 1e-2f);
}

// A window pulled to another shape while the game runs: the view is sized
// for the new proportions and the background covers it again.
TEST(ScreenFollowerTest, ANewScreenShapeResizesTheViewAndRefillsTheBackground) {
    engine::Application app;
    engine::Screen::SetSize(1080, 1920);
    auto* camGo = engine::GameObject::Create("Main Camera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camGo->AddComponent<CameraController>();
    auto* go = engine::GameObject::Create("Background");
    go->AddComponent<engine::SpriteRenderer>()->SetSprite(Picture("bg")); // 2 × 2 px: 0.02 units
    go->AddComponent<FillToScreen>();
    engine::GameObject::Create("Follower")->AddComponent<ScreenFollower>();
    app.Step(1.0f / 60.0f);
    ASSERT_NEAR(camera->orthographicSize(), 9.6f, 1e-5f);

    engine::Screen::SetSize(1080, 2340);
    // This one frame must resize the camera before the fill reads it: with the old 9.6 the height
    // factor would be 960, not about 1194.7.
    app.Step(1.0f / 60.0f);
    EXPECT_NEAR(camera->orthographicSize(), 11.947223f, 1e-5f);
    const glm::vec3 scale = go->transform()->localScale();
    EXPECT_NEAR(scale.y, 2.0f * 11.947223f / 0.02f, 1e-1f);
    EXPECT_NEAR(scale.x, 2.0f * 11.947223f * 1080.0f / 2340.0f / 0.02f, 1e-1f);
}

TEST(GridTest, InnerCrossingsOfTheViewAndNoneForASingleRowOrColumn) {
    engine::Application app;
    auto* go = engine::GameObject::Create("Main Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(9.6f);
    // Only inner crossings count, (rows - 1) × (columns - 1) of them, so one row or one column
    // leaves none.
    EXPECT_TRUE(Grid::GetPointsToScreen(1, 5).empty());
    EXPECT_TRUE(Grid::GetPointsToScreen(5, 1).empty());
    const auto points = Grid::GetPointsToScreen(2, 3); // one row of crossings, two columns
    ASSERT_EQ(points.size(), 2u);
    // At 9:16 a size of 9.6 gives a half width of 5.4. Three columns are then 10.8 / 3 = 3.6 wide,
    // with crossings at -1.8 and 1.8.
    EXPECT_NEAR(points[0].x, -5.4f + 3.6f, 1e-4f);
    EXPECT_NEAR(points[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(points[1].x, -5.4f + 7.2f, 1e-4f);
}

} // namespace
} // namespace board_test
