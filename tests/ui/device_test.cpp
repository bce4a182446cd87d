/*
 * Checks how UI components adapt to the shape and kind of screen: the balance of the canvas
 * scaler, the natural orientation of a device, the shift of bars around a notch and an object
 * pinned in world space. The tests set the global screen size or the device override, then either
 * step a frame, so that components react by themselves, or call the method directly. Expected
 * values are worked out by hand from the sizes and insets given in each test. Screen size and
 * override are global, so a test sets the ones its result depends on.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/sdk/DeviceBridge.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ui_test_util.h"
#include "ui/AndroidDeviceUtils.h"
#include "ui/Device.h"
#include "ui/FixPosition.h"
#include "ui/ReScaleCanvas.h"
#include "ui/SafeArea.h"
#include "ui/iPhoneX.h"

using engine::ui::RectTransform;

namespace {

class DeviceTest : public uitest::UiFixture {
  protected:
};

TEST_F(DeviceTest, CanvasMatchFollowsTheScreensAspect) {
    ReScaleCanvas rescale;
    struct Case {
        float aspect, match;
    };
    // Between the bounds the match grows linearly: 9/16 is 0.5625, and (0.5625 - 0.45) / (0.75 -
    // 0.45) = 0.375. Likewise 0.6 lies halfway and gives 0.5.
    const Case cases[] = {
        {0.45f, 0.0f},       // the narrow end matches the width
        {0.75f, 1.0f},       // 3:4 tablets match the height
        {9.0f / 16, 0.375f}, // the reference phone
        {9.0f / 21, 0.0f},   // narrower still: clamped
        {1.0f, 1.0f},        // wider still: clamped
        {0.6f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rescale.MatchFor(c.aspect), c.match, 1e-5f) << c.aspect;
    // With both bounds equal the divisor of that ratio would be zero. Aspects below the bound must
    // give 0 and those above it 1.
    rescale.ratioMax = rescale.ratioMin;
    EXPECT_EQ(rescale.MatchFor(0.3f), 0.0f) << "equal bounds make a step, not a division by zero";
    EXPECT_EQ(rescale.MatchFor(0.5f), 1.0f);
}

TEST_F(DeviceTest, RescalingSetsTheScalerOfItsCanvas) {
    auto* scaler = canvas->gameObject()->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* rescale = canvas->gameObject()->AddComponent<ReScaleCanvas>();
    // 1536 / 2048 is 0.75, the wide end, so the scaler must leave the 0.5 set by hand and match
    // the height.
    engine::Screen::SetSize(1536, 2048);
    Step(); // starts: rescales
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.0f);
    engine::Screen::SetSize(1080, 1920);
    // Calling ReScale directly takes effect at once, with no frame stepped in between.
    rescale->ReScale();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.375f);

    // A window pulled to another shape: the balance follows by the next frame,
    // so a 9:21 screen is 1080 units wide again and a 920-unit popup fits it.
    engine::Screen::SetSize(1080, 2520);
    Step();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.0f);
    EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({1080, 2520}), 1.0f);
    scaler->SetMatchWidthOrHeight(0.5f); // set by hand: kept while the screen keeps its shape
    Step();
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 0.5f);
}

TEST_F(DeviceTest, TabletsAreDevicesWhoseNaturalOrientationIsLandscape) {
    using U = AndroidDeviceUtils;
    struct Case {
        int rotation, orientation, result;
    };
    // Landscape is the natural orientation when the screen reads landscape unturned or upside
    // down, or portrait on a quarter turn. Other combinations fall back to portrait, including an
    // undefined orientation and rotations outside the four constants.
    const Case cases[] = {
        {U::ROTATION_0, U::ORIENTATION_LANDSCAPE, U::LANDSCAPE},
        {U::ROTATION_180, U::ORIENTATION_LANDSCAPE, U::LANDSCAPE},
        {U::ROTATION_90, U::ORIENTATION_PORTRAIT, U::LANDSCAPE},
        {U::ROTATION_270, U::ORIENTATION_PORTRAIT, U::LANDSCAPE},
        {U::ROTATION_0, U::ORIENTATION_PORTRAIT, U::PORTRAIT},
        {U::ROTATION_90, U::ORIENTATION_LANDSCAPE, U::PORTRAIT},
        {U::ROTATION_0, U::ORIENTATION_UNDEFINED, U::PORTRAIT},
        {4, U::ORIENTATION_PORTRAIT, U::PORTRAIT},
        {-1, U::ORIENTATION_LANDSCAPE, U::PORTRAIT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U::DefaultOrientation(c.rotation, c.orientation), c.result)
            << c.rotation << " " << c.orientation;
    // A desktop window is a portrait device, turned or not.
    engine::Screen::SetSize(1920, 1080);
    EXPECT_FALSE(AndroidDeviceUtils::IsTablet());
}

TEST_F(DeviceTest, SafeAreaMovesBarsOnANotchedScreenAndRestoresThemElsewhere) {
    RectTransform* topBar =
        uitest::MakeRect("top", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -10}, {1080, 200});
    RectTransform* bottomBar =
        uitest::MakeRect("bottom", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 5}, {1080, 320});
    RectTransform* body = uitest::MakeRect("body", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The body stretches over the root, so its offsets are margins: 320 units kept for the bottom
    // bar and 200 for the top bar.
    body->SetOffsetMin({0, 320});
    body->SetOffsetMax({0, -200});
    std::vector<SafeArea*> areas;
    for (RectTransform* rt : {topBar, bottomBar, body}) {
        auto* area = rt->gameObject()->AddComponent<SafeArea>();
        area->top = 88;
        area->bottom = 34;
        areas.push_back(area);
    }
    EXPECT_EQ(topBar->anchoredPosition(), glm::vec2(0, -10)) << "no notch: the layout is left alone";

    Device::Override(true);
    for (SafeArea* a : areas)
        a->Apply();
    // The anchors decide which inset applies. The top bar goes down by 88 (-10 - 88 = -98), the
    // bottom bar up by 34 (5 + 34 = 39), and the stretched body shrinks at both ends (320 + 34 =
    // 354, -200 - 88 = -288).
    EXPECT_EQ(topBar->anchoredPosition(), glm::vec2(0, -98));
    EXPECT_EQ(bottomBar->anchoredPosition(), glm::vec2(0, 39));
    EXPECT_EQ(body->offsetMin(), glm::vec2(0, 354));
    EXPECT_EQ(body->offsetMax(), glm::vec2(0, -288));
    // Adding the inset to the current position instead would put the top bar at -186.
    for (SafeArea* a : areas)
        a->Apply(); // from the remembered layout, not added twice
    EXPECT_EQ(topBar->anchoredPosition(), glm::vec2(0, -98));

    Device::Override(false);
    for (SafeArea* a : areas)
        a->Apply();
    EXPECT_EQ(topBar->anchoredPosition(), glm::vec2(0, -10));
    EXPECT_EQ(bottomBar->anchoredPosition(), glm::vec2(0, 5));
    EXPECT_EQ(body->offsetMin(), glm::vec2(0, 320));
    EXPECT_EQ(body->offsetMax(), glm::vec2(0, -200));
}

TEST_F(DeviceTest, ThisPlatformHasNoNotch) {
    EXPECT_FALSE(Device::iPhoneX());
    auto* deco = engine::GameObject::CreateWith<RectTransform>("notch", root);
    deco->AddComponent<iPhoneX>();
    EXPECT_FALSE(deco->activeSelf()) << "the decorations switch themselves off";
}

TEST_F(DeviceTest, FixPositionHoldsItsWorldPosition) {
    auto* parent = engine::GameObject::Create("parent");
    auto* pinned = engine::GameObject::Create("pinned", parent->transform());
    pinned->AddComponent<FixPosition>()->position = {1, 2, 3};
    // The parent moves after the child is pinned, and would carry the child along if FixPosition
    // did not set its world position again during the step.
    parent->transform()->SetPosition({10, 10, 0});
    Step();
    EXPECT_EQ(pinned->transform()->position(), glm::vec3(1, 2, 3));
}

} // namespace
