/*
 * Checks the arithmetic that places a rectangle from its anchors, pivot, anchored position and
 * size, and the factor by which a canvas scales to the screen. The rectangle tests share a parent
 * with known edges, change one input through a setter and compare local or world results with
 * values worked out by hand. They step no frame, so a setter's effect has to be readable as soon
 * as it returns. The scaler test sets up its own application and canvas, and has to force a canvas
 * update before it reads the results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui_test_util.h"

using namespace engine;
using engine::ui::RectTransform;
using uitest::MakeRect;

namespace {

// The parent's edges in the world are x 800 to 1200 and y 1850 to 2150, and the expected world
// values below follow from them. GoogleTest builds a new fixture for each test, so a test may
// resize the parent without affecting the others.
class RectTransformTest : public ::testing::Test {
  protected:
    RectTransformTest() {
        // A 400 × 300 parent around its centre, at (1000, 2000) in the world.
        parent =
            MakeRect("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 2000}, {400, 300});
    }
    // As a member, the application is constructed before the constructor's body creates the parent
    // object.
    Application app;
    RectTransform* parent = nullptr;
};

// The expectations are non-fatal, so one call reports each field that differs. A failure points at
// these lines rather than at the caller, which is why the table test adds a trace with the case's
// name.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

} // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndLocalPosition) {
    // The expected rect is relative to the pivot, so its x is minus pivot.x times the width; local
    // is the pivot's place relative to the parent's pivot. In the anchor band case the band is
    // half of 400 × 300, so the size is 200 + 10 by 150 + 10. Its lower-left corner lies at (-100,
    // -75), and adding (3, 4) gives (-97, -71).
    struct Case {
        const char* name;
        glm::vec2 amin, amax, pivot, pos, size;
        Rect rect;
        glm::vec2 local;
    };
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}, {0, -50, 50, 50}, {-190, 140}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -140, 380, 280},
         {0, 0}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 40},
         {0, 80},
         {-200, 0, 400, 80},
         {0, -110}},
        {"pivot at the right edge",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-5, 0},
         {60, 20},
         {-60, -10, 60, 20},
         {195, 0}},
        {"anchor band with an offset pivot",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 0},
         {3, 4},
         {10, 10},
         {0, 0, 210, 160},
         {-97, -71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = MakeRect(c.name, parent, c.amin, c.amax, c.pivot, c.pos, c.size);
        ExpectRect(rt->rect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_FLOAT_EQ(rt->localPosition().x, c.local.x);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.local.y);
    }
}

TEST_F(RectTransformTest, OffsetsAndCorners) {
    RectTransform* rt = MakeRect("child", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({10, 20});
    // Setting one offset must leave the opposite corner alone. The size delta is then max minus
    // min: -30 - 10 = -40 and -40 - 20 = -60, which leaves 360 × 240 of the parent's 400 × 300.
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt->offsetMax(), glm::vec2(-30, -40));
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(-40, -60));
    ExpectRect(rt->rect(), -180, -120, 360, 240);

    glm::vec3 local[4], world[4];
    rt->GetLocalCorners(local);
    rt->GetWorldCorners(world);
    // Bottom-left, top-left, top-right, bottom-right.
    EXPECT_EQ(local[0], glm::vec3(-180, -120, 0));
    EXPECT_EQ(local[1], glm::vec3(-180, 120, 0));
    EXPECT_EQ(local[2], glm::vec3(180, 120, 0));
    EXPECT_EQ(local[3], glm::vec3(180, -120, 0));
    // The parent's bottom-left is at (800, 1850); this rect starts 10, 20 inside it.
    EXPECT_EQ(world[0], glm::vec3(810, 1870, 0));
    EXPECT_EQ(world[2], glm::vec3(1170, 2110, 0));
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentRectChanges) {
    RectTransform* mid = MakeRect("mid", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
    RectTransform* leaf = MakeRect("leaf", mid, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    EXPECT_EQ(leaf->position(), glm::vec3(1150, 2100, 0)); // top-right of mid (300 × 200)

    // The parent grows around its centre, so its right edge moves by 100, from 1200 to 1300. The
    // middle rect keeps its margin of 50 on each side, which puts its right edge, and the leaf
    // pinned there, at 1250.
    parent->SetSizeDelta({600, 300});
    // Read through the plain transform: the move reached the grandchild already.
    EXPECT_EQ(leaf->position(), glm::vec3(1250, 2100, 0));
    EXPECT_EQ(leaf->anchoredPosition(), glm::vec2(0, 0));
    ExpectRect(mid->rect(), -250, -100, 500, 200);
}

TEST_F(RectTransformTest, DirectMovesAreReadBackIntoTheAnchoredPosition) {
    RectTransform* rt = MakeRect("child", parent, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50});
    rt->SetLocalPosition({-150, 100, 0}); // what a tween of the local position does
    // The top-left anchor lies at (-200, 150) in the parent, so a local position of (-150, 100)
    // reads back as (50, -50).
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(50, -50));
    rt->SetPosition({900, 2100, 0});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(100, -50));

    // The anchored position then holds when the parent changes.
    parent->SetSizeDelta({400, 500});
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(100, -50));
    // A height of 500 puts the top anchor at 250 instead of 150, so the local position must change
    // for the anchored one to hold.
    EXPECT_FLOAT_EQ(rt->localPosition().y, 250 - 50);
}

TEST_F(RectTransformTest, InsetFromParentEdges) {
    RectTransform* rt = MakeRect("child", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Each call settles one axis only: the top inset fixes y and height, the left inset x and
    // width. Both are needed to pin the rect.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 100);
    glm::vec3 w[4];
    rt->GetWorldCorners(w);
    EXPECT_EQ(w[1], glm::vec3(830, 2130, 0)); // top-left: 30 right of and 20 below the parent's
    EXPECT_EQ(w[3], glm::vec3(930, 2080, 0));

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 40);
    EXPECT_FLOAT_EQ(rt->rect().width, 40);
}

TEST_F(RectTransformTest, ReparentedAndCopiedRectsArePlacedAgainstTheirNewParent) {
    RectTransform* other = MakeRect("other", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 1000});
    RectTransform* rt = MakeRect("child", parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20});

    // Keeping the local values keeps the anchored position: the element moves with its new anchors.
    rt->SetParent(other, false);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-10, -10));
    EXPECT_EQ(rt->position(), glm::vec3(990, 990, 0));

    // Keeping the world position changes the anchored position instead.
    rt->SetParent(parent, true);
    EXPECT_EQ(rt->position(), glm::vec3(990, 990, 0));
    // The anchor is back at the first parent's top-right corner, (1200, 2150).
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(990 - 1200, 990 - 2150));

    // A copy under another parent reads its place against that parent.
    RectTransform* tmpl = MakeRect("tmpl", nullptr, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {20, 20});
    GameObject* copy = Instantiate(tmpl->gameObject(), other);
    auto* crt = static_cast<RectTransform*>(copy->transform());
    EXPECT_EQ(crt->anchoredPosition(), glm::vec2(-10, -10));
    EXPECT_EQ(crt->position(), glm::vec3(990, 990, 0));
}

TEST(CanvasScalerTest, LogarithmicMatchOfWidthAndHeight) {
    Application app;
    auto* go = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<ui::Canvas>();
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    struct Case {
        int w, h;
        float match, factor;
    };
    // The expected factors imply a reference of 1080 × 1920: match 0 takes the width ratio, match
    // 1 the height ratio, and values between blend their logarithms. For 1536 × 2048 the ratios
    // are 1.4222 and 1.0667, and halfway gives the square root of their product, 1.2317.
    const std::vector<Case> cases = {
        {1080, 1920, 0.0f, 1.0f},
        {1080, 1920, 1.0f, 1.0f},
        {540, 960, 0.5f, 0.5f},
        {1080, 2340, 0.0f, 1.0f},
        {1080, 2340, 1.0f, 1.21875f},
        // 2^((log2(1) + log2(1.21875)) / 2) = sqrt(1.21875)
        {1080, 2340, 0.5f, 1.1039701f},
        {1536, 2048, 0.0f, 1.4222222f},
        {1536, 2048, 1.0f, 1.0666667f},
        {1536, 2048, 0.5f, 1.2316806f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetSize(c.w, c.h);
        scaler->SetMatchWidthOrHeight(c.match);
        // Brings the canvas up to date with the new screen size and match, since no frame runs
        // here.
        ui::Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-5f);
        // The canvas covers the screen in canvas units, and its units land on screen pixels.
        const Rect& r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width * c.factor, c.w, 1e-2f);
        EXPECT_NEAR(r.height * c.factor, c.h, 1e-2f);
        glm::vec3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        // Corner 2 is the top-right one. Its world coordinates equal the pixel size only if the
        // canvas starts at the origin and is scaled by the factor: about 1247 units × 1.2317 gives
        // 1536.
        EXPECT_NEAR(corners[2].x, c.w, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
    }
    // A match above 1 is clamped to 1 rather than stored as given.
    scaler->SetMatchWidthOrHeight(7.0f);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 1.0f);
}
