#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Application.h"
#include "platform/render/RenderPass.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Sprite.h"
#include "platform/render/render_test_util.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui_test_util.h"

using engine::Color;
using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using uitest::MakeRect;

namespace {

constexpr int kW = 216, kH = 384; // a fifth of the reference screen

// A frame-time style label drawn by OnGUI.
class Overlay : public engine::Copyable<Overlay> {
  public:
    void OnGUI() override {
        engine::ui::GUIStyle style;
        style.fontSize = 2 * kH / 100 * 2;
        style.textColor = Color(0, 0, 0.5f, 1);
        engine::ui::GUI::Label({0, 0, static_cast<float>(kW), 20}, "16.7 ms (60 fps)", style);
    }
};

std::shared_ptr<engine::Sprite> PanelSprite() {
    // 30 × 30: a 10 px navy frame around a cream centre.
    engine::Image img(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            uint8_t* p = img.pixel(x, y);
            p[0] = frame ? 0x1B : 255;
            p[1] = frame ? 0x2A : 240;
            p[2] = frame ? 0x4A : 200;
            p[3] = 255;
        }
    return engine::Sprite::FromImage(std::move(img), {0.5f, 0.5f}, 100.0f, {10, 10, 10, 10});
}

// Row in the read-back picture (top to bottom) of a screen y (bottom-up).
int Row(float y) {
    return kH - 1 - static_cast<int>(y);
}

} // namespace

TEST(CanvasRender, ImageFilledImagePanelAndTextReachThePixels) {
    auto device = OpenHeadless(kW, kH);
    if (!device) GTEST_SKIP() << "no headless renderer on this machine";
    engine::Application app;
    engine::RenderPass pass(app, *device);
    engine::ui::UISystem::Install(app);

    auto* go = GameObject::CreateWith<RectTransform>("Canvas");
    go->AddComponent<engine::ui::Canvas>();
    go->AddComponent<engine::ui::CanvasScaler>(); // 1080 × 1920 reference: 0.2 px per unit here
    RectTransform* root = static_cast<RectTransform*>(go->transform());

    // A red square, left-bottom quarter of the screen: canvas (100..400, 100..400) → px (20..80).
    Image* red = uitest::MakeImage("red", root, {250, 250}, {300, 300});
    red->SetColor(Color(1, 0, 0, 1));
    // A green bar filled halfway from the left: canvas x 600..1000 → px 120..200, y 200..300 → 40..60.
    Image* bar = uitest::MakeImage("bar", root, {800, 250}, {400, 100});
    bar->SetColor(Color(0, 1, 0, 1));
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.5f);
    // A nine-slice panel, borders 100 canvas units (20 px): canvas (100..1000, 800..1300).
    Image* panel = uitest::MakeImage("panel", root, {550, 1050}, {900, 500});
    panel->SetSprite(PanelSprite());
    panel->SetType(Image::Type::Sliced);
    panel->SetPixelsPerUnitMultiplier(0.1f);
    // White text on the dark: canvas (100..1000, 1500..1800).
    RectTransform* label = MakeRect("label", root, {0, 0}, {0, 0}, {0, 0}, {100, 1500}, {900, 300});
    auto* text = label->gameObject()->AddComponent<engine::ui::Text>();
    text->SetFontSize(200);
    text->SetText("888");
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    GameObject::Create("gui")->AddComponent<Overlay>();

    app.Step(1.0f / 60.0f);
    const engine::DrawList& list = pass.BuildFrame();
    device->Clear(Color(0.5f, 0.5f, 0.5f, 1));
    device->Draw(list);
    const engine::Image shot = device->ReadPixels();
    if (const char* dump = std::getenv("PRESIDIUM_UI_SHOT")) engine::SavePng(shot, dump);

    EXPECT_PIXEL_NEAR(shot, 50, Row(50), 255, 0, 0, 8);
    EXPECT_PIXEL_NEAR(shot, 15, Row(50), 128, 128, 128, 8);       // left of it
    EXPECT_PIXEL_NEAR(shot, 140, Row(50), 0, 255, 0, 8);          // filled half
    EXPECT_PIXEL_NEAR(shot, 180, Row(50), 128, 128, 128, 8);      // empty half
    EXPECT_PIXEL_NEAR(shot, 28, Row(210), 0x1B, 0x2A, 0x4A, 12);  // left border, 8 px in
    EXPECT_PIXEL_NEAR(shot, 110, Row(210), 255, 240, 200, 12);    // centre
    EXPECT_PIXEL_NEAR(shot, 110, Row(256), 0x1B, 0x2A, 0x4A, 12); // top border
    int bright = 0, dark = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 20; x < 200; ++x)
            if (shot.pixel(x, Row(static_cast<float>(y)))[0] > 240) ++bright;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = shot.pixel(x, y);
            if (p[0] < 60 && p[2] > p[0] + 40) ++dark;
        }
    EXPECT_GT(bright, 300) << "the text's glyphs";
    EXPECT_GT(dark, 50) << "the immediate-mode label at the top left";
    EXPECT_GE(engine::ui::UISystem::lastFrameStats().graphicsDrawn, 4);
}
