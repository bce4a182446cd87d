#include <gtest/gtest.h>

#include "devtools/DevTablePopup.h"
#include "devtools/DevTools.h"
#include "devtools_fixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/RectTransform.h"
#include "ui/StackUI.h"

namespace {

class DevKeysTest : public DevToolsTest {
  protected:
    DevKeysTest() {
        stack = engine::GameObject::CreateWith<engine::ui::RectTransform>("StackUI")->AddComponent<StackUI>();
        tools = DevTools::Install(app.scene(), dir / "shots");
        tools->screenshoter->now = May1st;
        auto* popup = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>("DevTablePopup");
        popup->AddComponent<DevTablePopup>();
        engine::Resources::RegisterTemplate("DevTablePopup/DevTablePopup", popup);
        Step();
    }
    StackUI* stack = nullptr;
    DevTools* tools = nullptr;
};

TEST_F(DevKeysTest, InstallPutsTheToolsInTheScene) {
    EXPECT_EQ(tools->gameObject()->name(), "DevTools");
    EXPECT_EQ(tools->screenshoter->path, (dir / "shots").string());
    EXPECT_FALSE(tools->fpsDisplay->enabled()) << "the frame time shows on request";
    EXPECT_EQ(DevTools::ScreenshotsDir("", "/data"), std::filesystem::path("/data/screenshots"));
    EXPECT_EQ(DevTools::ScreenshotsDir("out", "/data"), std::filesystem::path("out"));
}

TEST_F(DevKeysTest, TheKeysRunTheTools) {
    Press(DevTools::FrameTimeKey);
    EXPECT_TRUE(tools->fpsDisplay->enabled());
    Press(DevTools::FrameTimeKey);
    EXPECT_FALSE(tools->fpsDisplay->enabled());

    Press(DevTools::ShotKey);
    EXPECT_TRUE(tools->screenshoter->Running());
    Run(11 * 0.6f);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shots"), {}), 11);

    Press(DevTools::SampleKey);
    ASSERT_NE(dynamic_cast<DevTablePopup*>(stack->Current()), nullptr);
    Press(DevTools::SampleKey);
    EXPECT_EQ(stack->GetFrames().size(), 1u) << "one sample screen at a time";
}

} // namespace
