#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "render_test_util.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> Solid(uint8_t r, uint8_t g, uint8_t b) {
    Image img(100, 100);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r;
        img.rgba[i + 1] = g;
        img.rgba[i + 2] = b;
        img.rgba[i + 3] = 255;
    }
    return Sprite::FromImage(std::move(img));
}

} // namespace

// The frame a screenshot of the game would show: a sprite, a tinted sprite
// over the board colour, and a world label, through the whole frame loop.
TEST(HeadlessScene, ScreenshotShowsSpritesTintsAndText) {
    auto device = OpenHeadless(108, 192);
    if (!device) GTEST_SKIP() << "no headless renderer on this machine";
    TempDir dir;
    {
        Application app;
        app.isHeadless = true;
        RenderPass pass(app, *device);

        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(9.6f); // 10 px per unit on this screen
        camera->SetBackgroundColor(Color::RGBA8(20, 30, 60));

        auto* red = GameObject::Create("red")->AddComponent<SpriteRenderer>();
        red->SetSprite(Solid(230, 20, 20));
        red->transform()->SetPosition({-3, 0, 0});
        auto* tinted = GameObject::Create("tinted")->AddComponent<SpriteRenderer>();
        tinted->SetSprite(Solid(255, 255, 255));
        tinted->SetColor(Color(0, 0.5f, 1, 1));
        tinted->transform()->SetPosition({3, 0, 0});
        tinted->transform()->SetLocalScale({2, 2, 1});
        auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
        label->SetFontSize(200); // two units: 20 px on this screen
        label->SetText("88");
        label->transform()->SetPosition({0, 5, 0});

        const std::string path = (dir.path / "frame.png").string();
        ScreenCapture::CaptureScreenshot(path);
        app.Step(1.0f / 60.0f);
        EXPECT_TRUE(red->isVisible());
        EXPECT_EQ(pass.lastFrameRendererCount(), 3);

        const Image shot = LoadPng(path);
        ASSERT_EQ(shot.width, 108);
        ASSERT_EQ(shot.height, 192);
        // screen (x, y) from the bottom-left is image row 191 - y
        EXPECT_PIXEL_NEAR(shot, 24, 191 - 96, 230, 20, 20, 8); // red sprite at x = 54 - 30
        EXPECT_PIXEL_NEAR(shot, 84, 191 - 96, 0, 128, 255, 8); // tinted, at x = 54 + 30
        EXPECT_PIXEL_NEAR(shot, 93, 191 - 96, 0, 128, 255, 8); // scaled twice: 20 px wide
        EXPECT_PIXEL_NEAR(shot, 54, 191 - 96, 20, 30, 60, 8);  // background between
        EXPECT_PIXEL_NEAR(shot, 54, 191 - 20, 20, 30, 60, 8);
        int light = 0;
        for (int y = 191 - 160; y <= 191 - 136; ++y)
            for (int x = 40; x < 68; ++x)
                light += shot.pixel(x, y)[0] > 180;
        EXPECT_GT(light, 30) << "the label's glyphs";
    }
}
