#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/RectransformExtensions.h"
#include "screens/RendererExtensions.h"
#include "screens/UIExtensions.h"

namespace {

using engine::ui::RectTransform;

struct RoutineHost : engine::Copyable<RoutineHost> {};

// A canvas at scale 1 over the 1080 x 1920 reference screen: canvas units are
// screen pixels, with the origin at the bottom-left corner.
class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() {
        engine::Log::SetQuiet(true);
        canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::ui::Canvas::ForceUpdateCanvases();
    }
    ~LayoutTest() override {
        engine::Tween::KillAll();
        engine::Log::SetQuiet(false);
    }

    // A rectangle of `size` whose centre is at `centre` (screen pixels) under `parent`.
    static RectTransform* Rect(engine::Transform* parent, glm::vec2 centre, glm::vec2 size,
                               glm::vec2 pivot = {0.5f, 0.5f}) {
        auto* rt = static_cast<RectTransform*>(
            engine::GameObject::CreateWith<RectTransform>("Rect", parent)->transform());
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre + (pivot - glm::vec2(0.5f)) * size);
        return rt;
    }

    engine::Application app;
    engine::GameObject* canvas = nullptr;
};

// A scroll view 600 x 1000 centred on the screen (no separate viewport) whose
// content, `height` tall, hangs from its top edge and holds ten rows 400 tall.
class ScrollTest : public LayoutTest {
  protected:
    void Build(float height) {
        view = Rect(canvas->transform(), {540.0f, 960.0f}, {600.0f, 1000.0f});
        scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
        scroll->SetHorizontal(false);
        auto* contentGo = engine::GameObject::CreateWith<RectTransform>("Content", view);
        content = static_cast<RectTransform*>(contentGo->transform());
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, height});
        content->SetAnchoredPosition({0.0f, 0.0f});
        for (int i = 0; i < 10; ++i) {
            auto* row = static_cast<RectTransform*>(
                engine::GameObject::CreateWith<RectTransform>("Row", content)->transform());
            row->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            row->SetSizeDelta({500.0f, 400.0f});
            row->SetAnchoredPosition({0.0f, -200.0f - 400.0f * static_cast<float>(i)});
            rows.push_back(row);
        }
        scroll->SetContent(content);
        engine::ui::Canvas::ForceUpdateCanvases();
    }

    // How far a row's centre is from the view's centre, in the view's units.
    float OffCentre(int row) const { return UIExtensions::TransformBoundsTo(rows[row], view).center.y; }

    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    std::vector<RectTransform*> rows;
};

TEST_F(LayoutTest, BoundsInAnotherSpaceHoldTheWorldCornersOfTheSource) {
    EXPECT_EQ(UIExtensions::TransformBoundsTo(nullptr, canvas->transform()), engine::Bounds{});

    // A target at (100, 200) drawn twice as large: its units are half the canvas's.
    RectTransform* target = Rect(canvas->transform(), {100.0f, 200.0f}, {10.0f, 10.0f});
    target->SetLocalScale({2.0f, 2.0f, 1.0f});
    RectTransform* source = Rect(canvas->transform(), {300.0f, 400.0f}, {100.0f, 50.0f});

    engine::Bounds box = UIExtensions::TransformBoundsTo(source, target);
    EXPECT_NEAR(box.center.x, 100.0f, 1e-3f);
    EXPECT_NEAR(box.center.y, 100.0f, 1e-3f);
    EXPECT_NEAR(box.size().x, 50.0f, 1e-3f);
    EXPECT_NEAR(box.size().y, 25.0f, 1e-3f);

    // Turned a quarter: the box is that of the turned corners, not of the rectangle.
    source->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    box = UIExtensions::TransformBoundsTo(source, target);
    EXPECT_NEAR(box.size().x, 25.0f, 1e-3f);
    EXPECT_NEAR(box.size().y, 50.0f, 1e-3f);
}

TEST_F(ScrollTest, NormalizedDistanceIsOverTheContentsOverhang) {
    Build(4000.0f);
    // 4000 of content in a view of 1000: the whole range is 3000 units.
    EXPECT_NEAR(UIExtensions::NormalizeScrollDistance(scroll, 1, 300.0f), 0.1f, 1e-5f);
    EXPECT_NEAR(UIExtensions::NormalizeScrollDistance(scroll, 1, -1500.0f), -0.5f, 1e-5f);
}

TEST_F(ScrollTest, CentringMovesTheRowToTheMiddleOrAsFarAsTheEndsAllow) {
    Build(4000.0f);
    ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    UIExtensions::ScrollToCenter(scroll, rows[3]);
    // Row 3's centre lies 1400 below the content's top: 900 below the view's centre.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 900.0f / 3000.0f, 1e-4f);
    EXPECT_NEAR(OffCentre(3), 0.0f, 0.05f);

    // Already centred: nothing moves.
    const glm::vec3 before = content->localPosition();
    UIExtensions::ScrollToCenter(scroll, rows[3]);
    EXPECT_NEAR(content->localPosition().y, before.y, 1e-3f);

    UIExtensions::ScrollToCenter(scroll, rows[0]);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    UIExtensions::ScrollToCenter(scroll, rows[9]);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(ScrollTest, ContentNoTallerThanTheViewStaysWhereItIs) {
    // The distance would be divided by zero or by a negative overhang.
    for (float height : {1000.0f, 600.0f}) {
        rows.clear();
        Build(height);
        const glm::vec3 before = content->localPosition();
        UIExtensions::ScrollToCenter(scroll, rows[1]);
        EXPECT_TRUE(std::isfinite(content->localPosition().y)) << height;
        EXPECT_FLOAT_EQ(content->localPosition().y, before.y) << height;
        view->gameObject()->SetActive(false);
    }
}

TEST_F(ScrollTest, SmoothCentringMovesAtTheSpeedAndStopsWithinOneHundredth) {
    Build(4000.0f);
    auto* host = canvas->AddComponent<RoutineHost>();
    constexpr float dt = 1.0f / 60.0f;
    constexpr float speed = 0.7f;
    const float goal = 0.7f;

    app.Step(dt);
    const engine::RoutineHandle run =
        host->StartRoutine(UIExtensions::ScrollToCenterSmooth(scroll, rows[3], speed));
    float last = scroll->verticalNormalizedPosition();
    int frames = 0;
    while (!run.done() && frames < 600) {
        app.Step(dt);
        const float now = scroll->verticalNormalizedPosition();
        EXPECT_LE(std::abs(now - last), dt * speed + 1e-4f) << "frame " << frames;
        EXPECT_LE(now, last + 1e-6f) << "frame " << frames;
        last = now;
        ++frames;
    }
    ASSERT_TRUE(run.done());
    // Steps of 0.7 / 60 from 1 land 0.0083 short of 0.7; the routine stops there, without a snap.
    EXPECT_LT(std::abs(last - goal), 0.01f);
    EXPECT_GT(std::abs(last - goal), 0.001f);
    EXPECT_NEAR(frames, 0.3f / (dt * speed), 2.0f);
}

TEST_F(LayoutTest, LocalCornersComeFromTheRectangleAroundItsPivot) {
    RectTransform* rt = Rect(canvas->transform(), {300.0f, 300.0f}, {100.0f, 50.0f}, {0.25f, 0.5f});
    rt->SetLocalScale({3.0f, 3.0f, 1.0f}); // local corners ignore the scale
    EXPECT_EQ(RectransformExtensions::BottomLeftCorner(rt), glm::vec3(-25.0f, -25.0f, 0.0f));
    EXPECT_EQ(RectransformExtensions::TopLeftCorner(rt), glm::vec3(-25.0f, 25.0f, 0.0f));
    EXPECT_EQ(RectransformExtensions::TopRightCorner(rt), glm::vec3(75.0f, 25.0f, 0.0f));
    EXPECT_EQ(RectransformExtensions::BottomRightCorner(rt), glm::vec3(75.0f, -25.0f, 0.0f));
}

TEST_F(LayoutTest, VisibilityCountsCornersInsideTheScreenUpperEdgesOut) {
    // One world unit per screen pixel, the world's origin at the screen's bottom-left corner.
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->transform()->SetPosition({540.0f, 960.0f, -10.0f});
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(960.0f);

    struct Case {
        const char* what;
        glm::vec2 min, max;
        bool visible, fully;
    };
    const Case cases[] = {
        {"inside", {100, 100}, {300, 300}, true, true},
        {"on the lower edges", {0, 0}, {100, 100}, true, true},
        {"half off the right edge", {1030, 500}, {1130, 600}, true, false},
        {"right and top sides on the edges", {980, 1820}, {1080, 1920}, true, false},
        {"off the screen", {1200, 500}, {1300, 600}, false, false},
        {"starting on the right edge", {1080, 500}, {1180, 600}, false, false},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Rect(canvas->transform(), (c.min + c.max) * 0.5f, c.max - c.min);
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(rt, camera), c.visible) << c.what;
        EXPECT_EQ(RendererExtensions::IsFullyVisibleFrom(rt, camera), c.fully) << c.what;
    }
    RectTransform* rt = Rect(canvas->transform(), {200, 200}, {100, 100});
    EXPECT_FALSE(RendererExtensions::IsVisibleFrom(rt, nullptr));
}

} // namespace
