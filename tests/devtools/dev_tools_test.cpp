/*
 * Drives the developer tools with injected key presses and checks what they show or write: a frame
 * time display, a series of screenshots and a sample popup. The fixture puts a UI stack and the
 * tools in a scene, and a key test then lets frames pass before it looks at the stack or the shots
 * folder. The last test swaps the null device for a headless one, because it reads real pixels
 * back from the saved pictures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "devtools/DevTablePopup.h"
#include "devtools/DevTools.h"
#include "devtools_fixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ReScaleCanvas.h"
#include "ui/StackUI.h"

namespace {

// A failed creation becomes null, so the caller can skip its test on a machine that cannot render.
std::unique_ptr<engine::RenderDevice> OpenHeadless(int w, int h) {
    engine::DisplayOptions o;
    o.backend = engine::RenderBackend::Headless;
    o.width = w;
    o.height = h;
    try {
        return engine::RenderDevice::Create(o);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Whether the picture's pixel (x, y from the top-left) is about this colour.
bool PixelIs(const engine::Image& img, int x, int y, int r, int g, int b) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return false;
    const uint8_t* p = img.pixel(x, y);
    // Ten steps of slack per channel: a red of 245 still passes for 255, 244 does not.
    return std::abs(p[0] - r) <= 10 && std::abs(p[1] - g) <= 10 && std::abs(p[2] - b) <= 10;
}

class DevKeysTest : public DevToolsTest {
  protected:
    DevKeysTest() {
        stack = engine::GameObject::CreateWith<engine::ui::RectTransform>("StackUI")->AddComponent<StackUI>();
        tools = DevTools::Install(app.scene(), dir / "shots");
        // The fixed clock makes the file names predictable, so a test can open a picture by its
        // full name.
        tools->screenshoter->now = May1st;
        auto* popup = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>("DevTablePopup");
        popup->AddComponent<DevTablePopup>();
        // Registered under the path derived from the popup's type, before any test presses the
        // sample key.
        engine::Resources::RegisterTemplate(FrameTemplatePath<DevTablePopup>(), popup);
        Step();
    }
    StackUI* stack = nullptr;
    DevTools* tools = nullptr;
};

TEST_F(DevKeysTest, InstallPutsTheToolsInTheScene) {
    EXPECT_EQ(tools->gameObject()->name(), "DevTools");
    EXPECT_EQ(tools->screenshoter->path, (dir / "shots").string());
    EXPECT_FALSE(tools->fpsDisplay->enabled()) << "the frame time shows on request";
    // An empty first argument falls back to a folder under the data path; a given one is used as
    // it stands.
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
    // Allows 0.6 s for each of the eleven pictures, 6.6 s in all.
    Run(11 * 0.6f);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shots"), {}), 11);

    Press(DevTools::SampleKey);
    ASSERT_NE(dynamic_cast<DevTablePopup*>(stack->Current()), nullptr);
    Press(DevTools::SampleKey);
    EXPECT_EQ(stack->GetFrames().size(), 1u) << "one sample screen at a time";
}

// F12 with the screen resizer given, on the invisible surface the headless
// game draws on: every picture has its device's pixel size, laid out for it (a
// mark held in the top-right corner of the canvas is in the corner of each
// picture), and the screen gets its own size back afterwards.
TEST_F(DevKeysTest, TheSeriesGivesEachPictureItsDevicesSizeAndLayout) {
    // The pass was built on the old device, so it has to go before that device is replaced.
    pass.reset();
    device = OpenHeadless(270, 480);
    if (!device) GTEST_SKIP() << "no headless renderer on this machine";
    pass = std::make_unique<engine::RenderPass>(app, *device);
    pass->SetClearColor(engine::Color(0, 0, 0, 1));

    auto* canvas = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    canvas->AddComponent<ReScaleCanvas>();
    auto* mark = engine::GameObject::CreateWith<engine::ui::RectTransform>("Mark", canvas->transform());
    auto* rect = static_cast<engine::ui::RectTransform*>(mark->transform());
    // Anchors and pivot all at (1, 1) with a zero position pin the mark's own top-right corner to
    // the canvas's, whatever the size.
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta({120, 120});
    mark->AddComponent<engine::ui::Image>()->SetColor(engine::Color(1, 0, 0, 1));

    const std::vector<Screenshoter::Resolution> devices = {
        {"iPhone 4", 640, 960}, {"iPhone X", 1125, 2436}, {"iPad Retina", 1536, 2048}};
    tools->screenshoter->resolutions = devices;
    tools->screenshoter->resizeScreen = &engine::Screen::SetResolution;
    Press(DevTools::ShotKey);
    Run(devices.size() * 0.6f);
    // Stops here if the series is unfinished, since the files read below might not exist yet.
    ASSERT_FALSE(tools->screenshoter->Running());

    for (const auto& d : devices) {
        const auto file = dir / "shots" / (d.name + " Screenshot 2024-05-01 134502.png");
        const engine::Image shot = engine::LoadPng(file.string());
        EXPECT_EQ(shot.width, d.width) << d.name;
        EXPECT_EQ(shot.height, d.height) << d.name;
        EXPECT_TRUE(PixelIs(shot, d.width - 4, 3, 255, 0, 0)) << d.name;
        // Scaled by width, the 120-unit mark is widest on the iPad, 1536 / 1080 * 120 = about 171
        // pixels, so a point 200 pixels in from both edges must be background.
        EXPECT_TRUE(PixelIs(shot, d.width - 200, 200, 0, 0, 0)) << d.name << ": the mark is small";
        EXPECT_TRUE(PixelIs(shot, d.width / 2, d.height / 2, 0, 0, 0)) << d.name;
    }
    EXPECT_EQ(device->width(), 270);
    EXPECT_EQ(engine::Screen::height(), 480);
}

} // namespace
