// The frame's layout pass skips hierarchies in which nothing changed: every
// kind of change the layout reads must still reach the next frame's layout.
// Each case settles a small layout over a few frames first, so that the pass
// has nothing left to do, then makes one change and steps one frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Image.h"
#include "platform/render/Sprite.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "ui_test_util.h"

using engine::GameObject;
using namespace engine::ui;
using uitest::MakeRect;

namespace {

class LayoutInvalidationTest : public uitest::UiFixture {
  public: // the cases' changes reach in through a reference to the fixture
    LayoutInvalidationTest() {
        // A column pinned to the top-left, as wide as its anchors, as tall as its children.
        column = MakeRect("column", root, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 0});
        group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->SetChildForceExpandHeight(false);
        column->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
            ContentSizeFitter::FitMode::PreferredSize);
        for (const char* name : {"a", "b", "c"})
            rows.push_back(Row(column, name, 100));
        Step(3);
    }
    RectTransform* Row(RectTransform* parent, const std::string& name, float height) {
        RectTransform* rt =
            MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        rt->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(height);
        return rt;
    }
    // Distance of a row's top edge below the column's top edge.
    float Top(const RectTransform* row) const {
        glm::vec3 c[4];
        row->GetWorldCorners(c);
        glm::vec3 g[4];
        column->GetWorldCorners(g);
        return g[1].y - c[1].y;
    }
    LayoutElement* Element(int i) const {
        return rows[static_cast<size_t>(i)]->GetComponent<LayoutElement>();
    }

    RectTransform* column = nullptr;
    VerticalLayoutGroup* group = nullptr;
    std::vector<RectTransform*> rows;
};

TEST_F(LayoutInvalidationTest, EachChangeTheLayoutReadsIsLaidOutTheNextFrame) {
    ASSERT_FLOAT_EQ(column->rect().height, 300);
    ASSERT_FLOAT_EQ(Top(rows[2]), 200);

    struct Case {
        const char* what;
        std::function<void(LayoutInvalidationTest&)> change;
        float columnHeight;
        float topOfC; // where row "c" starts
    };
    const std::vector<Case> cases = {
        {"a layout element's size", [](auto& t) { t.Element(0)->SetPreferredHeight(150); }, 350, 250},
        {"the group's spacing", [](auto& t) { t.group->SetSpacing(10); }, 320, 220},
        {"the group's padding",
         [](auto& t) {
             t.group->SetPadding({0, 0, 20, 0});
         },
         320, 220},
        {"a row deactivated", [](auto& t) { t.rows[1]->gameObject()->SetActive(false); }, 200, 100},
        {"a row's element disabled", [](auto& t) { t.Element(1)->SetEnabled(false); }, 200, 100},
        {"a row's element removed", [](auto& t) { engine::DestroyImmediate(t.Element(1)); }, 200, 100},
        {"a row added", [](auto& t) { t.Row(t.column, "d", 50); }, 350, 200},
        {"a row destroyed", [](auto& t) { engine::DestroyImmediate(t.rows[0]->gameObject()); }, 200, 100},
        {"the rows reordered", [](auto& t) { t.rows[2]->SetAsFirstSibling(); }, 300, 0},
        {"a row taken out of layout", [](auto& t) { t.Element(0)->SetIgnoreLayout(true); }, 200, 100},
        {"the group disabled: the fitter alone sizes the column", [](auto& t) { t.group->SetEnabled(false); },
         0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        Step();
        EXPECT_FLOAT_EQ(column->rect().height, c.columnHeight);
        if (c.topOfC >= 0) {
            EXPECT_FLOAT_EQ(Top(rows[2]), c.topOfC);
        }
        // Back to the settled column of three rows of 100 for the next case.
        for (engine::Transform* child : std::vector<engine::Transform*>(column->children()))
            engine::DestroyImmediate(child->gameObject());
        rows.clear();
        group->SetEnabled(true);
        group->SetSpacing(0);
        group->SetPadding({});
        for (const char* name : {"a", "b", "c"})
            rows.push_back(Row(column, name, 100));
        Step(3);
        ASSERT_FLOAT_EQ(column->rect().height, 300);
    }
}

TEST_F(LayoutInvalidationTest, MovingALaidOutChildDirectlyIsUndoneByTheNextLayout) {
    const glm::vec3 before = rows[1]->localPosition();
    rows[1]->SetLocalPosition(before + glm::vec3(40, -70, 0));
    Step();
    EXPECT_EQ(rows[1]->localPosition(), before);
}

TEST_F(LayoutInvalidationTest, AnchorsOfTheColumnResizeItsRows) {
    // Stretched across the canvas, the force-expanded rows follow the column's width.
    column->SetAnchors({0, 1}, {1, 1});
    column->SetSizeDelta({0, 0});
    Step();
    EXPECT_FLOAT_EQ(rows[0]->rect().width, 1080);
    column->SetOffsetMax({-80, 0});
    Step();
    EXPECT_FLOAT_EQ(rows[0]->rect().width, 1000);
}

TEST_F(LayoutInvalidationTest, ReparentingMovesARowFromOneColumnToAnother) {
    RectTransform* other = MakeRect("other", root, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 0});
    other->gameObject()->AddComponent<VerticalLayoutGroup>()->SetChildForceExpandHeight(false);
    other->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    Step(3);
    ASSERT_FLOAT_EQ(other->rect().height, 0);

    rows[0]->SetParent(other, false);
    Step();
    EXPECT_FLOAT_EQ(column->rect().height, 200);
    EXPECT_FLOAT_EQ(other->rect().height, 100);
    EXPECT_FLOAT_EQ(rows[0]->rect().width, 200);
    EXPECT_FLOAT_EQ(Top(rows[1]), 0);
}

TEST_F(LayoutInvalidationTest, AGroupStretchedInAResizedPanelLaysOutAgain) {
    // The panel grows downwards from its top edge: only the group's rectangle
    // changes, nothing under it moves or was touched.
    RectTransform* panel = MakeRect("panel", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {400, 400});
    RectTransform* stack = MakeRect("stack", panel, {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    stack->gameObject()->AddComponent<VerticalLayoutGroup>(); // rows expand to fill it
    RectTransform* row = Row(stack, "row", 50);
    Step(3);
    ASSERT_FLOAT_EQ(row->rect().height, 400);
    panel->SetSizeDelta({400, 600});
    Step();
    EXPECT_FLOAT_EQ(row->rect().height, 600);
}

TEST_F(LayoutInvalidationTest, AnElementMovedToACanvasOfOtherPixelsPerUnitAsksForItsNewSize) {
    auto* go = GameObject::CreateWith<RectTransform>("Canvas 2");
    go->AddComponent<Canvas>();
    go->AddComponent<CanvasScaler>()->SetReferencePixelsPerUnit(50);
    auto* other = static_cast<RectTransform*>(go->transform());
    RectTransform* icon = MakeRect("icon", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 32});
    icon->gameObject()->AddComponent<Image>()->SetSprite(
        engine::Sprite::FromImage(engine::Image(64, 32), {0.5f, 0.5f}, 100.0f));
    auto* fitter = icon->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step(3);
    ASSERT_FLOAT_EQ(icon->rect().width, 64);

    // Same place and size under the other canvas: only the pixels per unit differ.
    icon->SetParent(other, false);
    Step();
    EXPECT_FLOAT_EQ(icon->rect().width, 32);
}

TEST_F(LayoutInvalidationTest, ANewTextResizesTheLabelThatFitsIt) {
    RectTransform* label = MakeRect("label", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 40});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("one");
    label->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    Step(3);
    const float shortWidth = label->rect().width;
    EXPECT_FLOAT_EQ(shortWidth, text->preferredWidth());

    text->SetText("one thousand and one");
    Step();
    EXPECT_GT(label->rect().width, shortWidth * 2);
    EXPECT_FLOAT_EQ(label->rect().width, text->preferredWidth());
}

TEST_F(LayoutInvalidationTest, AScalerChangeRelaysTheSizesImagesAskFor) {
    // The canvas keeps its size in units; only the pixels per unit change,
    // which changes the size an image of a sprite asks for.
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    RectTransform* icon = MakeRect("icon", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    auto* image = icon->gameObject()->AddComponent<Image>();
    image->SetSprite(engine::Sprite::FromImage(engine::Image(64, 32), {0.5f, 0.5f}, 100.0f));
    auto* fitter = icon->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step(3);
    EXPECT_FLOAT_EQ(icon->rect().width, 64);

    scaler->SetReferencePixelsPerUnit(50); // two sprite pixels per unit
    Step();
    EXPECT_FLOAT_EQ(icon->rect().width, 32);
    EXPECT_FLOAT_EQ(icon->rect().height, 16);
}

TEST_F(LayoutInvalidationTest, AScreenResizeStretchesTheColumnAcrossTheNewWidth) {
    column->SetAnchors({0, 1}, {1, 1});
    column->SetSizeDelta({0, 0});
    Step(3);
    engine::Screen::SetSize(720, 1280);
    Step();
    EXPECT_FLOAT_EQ(rows[2]->rect().width, 720);
}

} // namespace
