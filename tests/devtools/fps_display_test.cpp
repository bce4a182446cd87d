/*
 * Checks the static helpers that give the label its text, font size and rectangle, then the
 * smoothed frame time a live component builds up as frames are stepped.
 */
#include <gtest/gtest.h>

#include "devtools/FPSDisplay.h"
#include "devtools_fixture.h"
#include "platform/core/GameObject.h"

namespace {

class FPSDisplayTest : public DevToolsTest {};

TEST_F(FPSDisplayTest, TheLabelText) {
    EXPECT_EQ(FPSDisplay::Text(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Text(0.25f), "250.0 ms (4 fps)");
    EXPECT_EQ(FPSDisplay::Text(0.0f), "0.0 ms (0 fps)") << "no infinite rate before the first frame";
}

TEST_F(FPSDisplayTest, TheLabelScalesWithTheScreensHeight) {
    // Both sizes fit 2% of the height with the fraction dropped: 38.4 and 19.2.
    EXPECT_EQ(FPSDisplay::FontSize(1920), 38);
    EXPECT_EQ(FPSDisplay::FontSize(960), 19);
    const engine::Rect r = FPSDisplay::LabelRect(1080, 1920);
    EXPECT_EQ(r, (engine::Rect{0, 0, 1080, 38}));
}

TEST_F(FPSDisplayTest, SettlesOnTheFrameTime) {
    auto* fps = engine::GameObject::Create("FPS")->AddComponent<FPSDisplay>();
    Step();
    // Smoothing starts from 0, so the first frame of 16.67 ms yields 1.67 ms.
    EXPECT_NEAR(fps->DeltaTime(), 0.1f / 60.0f, 1e-6f) << "a tenth of the way in one frame";
    // Each frame leaves nine tenths of the gap, so after 200 frames practically nothing of it
    // remains.
    Step(200);
    EXPECT_EQ(FPSDisplay::Text(fps->DeltaTime()), "16.7 ms (60 fps)");
    for (int i = 0; i < 200; ++i)
        app.Step(1.0f / 30.0f);
    EXPECT_EQ(FPSDisplay::Text(fps->DeltaTime()), "33.3 ms (30 fps)");
}

} // namespace
