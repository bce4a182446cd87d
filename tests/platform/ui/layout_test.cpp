#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/render/Text.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "ui_test_util.h"

using engine::GameObject;
using engine::TextAnchor;
using namespace engine::ui;
using uitest::MakeRect;

namespace {

class LayoutTest : public uitest::UiFixture {
  protected:
    RectTransform* Child(RectTransform* parent, const char* name, float prefW, float prefH,
                         float flexW = -1) {
        RectTransform* rt =
            MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->SetPreferredWidth(prefW);
        e->SetPreferredHeight(prefH);
        e->SetFlexibleWidth(flexW);
        return rt;
    }
    // Top-left corner of a child in its parent's rect, measured from the parent's top-left (y down).
    static glm::vec2 TopLeft(const RectTransform* parent, const RectTransform* child) {
        glm::vec3 c[4];
        child->GetWorldCorners(c);
        const glm::vec3 p = parent->InverseTransformPoint(c[1]);
        const engine::Rect& r = parent->rect();
        return {p.x - r.xMin(), r.yMax() - p.y};
    }
};

} // namespace

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndTheFitterSizesTheGroup) {
    RectTransform* group = MakeRect("group", root, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {300, 0});
    auto* v = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetPadding({5, 5, 5, 5});
    v->SetSpacing(10);
    v->SetChildForceExpandHeight(false);
    auto* fitter = group->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* a = Child(group, "a", 50, 50);
    RectTransform* b = Child(group, "b", 80, 100);
    RectTransform* hidden = Child(group, "hidden", 80, 500);
    hidden->gameObject()->SetActive(false); // left out
    RectTransform* c = Child(group, "c", 50, 50);
    Step();

    EXPECT_FLOAT_EQ(group->rect().height, 5 + 50 + 10 + 100 + 10 + 50 + 5);
    EXPECT_EQ(TopLeft(group, a), glm::vec2(5, 5));
    EXPECT_EQ(TopLeft(group, b), glm::vec2(5, 65));
    EXPECT_EQ(TopLeft(group, c), glm::vec2(5, 175));
    // Widths fill the group (force-expanded across).
    EXPECT_FLOAT_EQ(b->rect().width, 290);

    // The next frame's layout follows a child that appears.
    hidden->gameObject()->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(group->rect().height, 230 + 500 + 10);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleWeight) {
    RectTransform* row = MakeRect("row", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetChildForceExpandWidth(false);
    RectTransform* a = Child(row, "a", 0, 100, 1);
    RectTransform* b = Child(row, "b", 0, 100, 3);
    Step();
    EXPECT_FLOAT_EQ(a->rect().width, 100);
    EXPECT_FLOAT_EQ(b->rect().width, 300);
    EXPECT_EQ(TopLeft(row, b), glm::vec2(100, 0));

    // Without flexible space, children keep their preferred size and align in the row.
    h->SetChildAlignment(TextAnchor::MiddleRight);
    a->GetComponent<LayoutElement>()->SetFlexibleWidth(0);
    b->GetComponent<LayoutElement>()->SetFlexibleWidth(0);
    a->GetComponent<LayoutElement>()->SetPreferredWidth(50);
    b->GetComponent<LayoutElement>()->SetPreferredWidth(50);
    Step();
    EXPECT_EQ(TopLeft(row, a), glm::vec2(300, 0));
    EXPECT_EQ(TopLeft(row, b), glm::vec2(350, 0));
}

TEST_F(LayoutTest, GridFillsRowsThatFitTheWidth) {
    RectTransform* grid = MakeRect("grid", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {330, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 80});
    g->SetSpacing({10, 10});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect("cell", grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    Step();
    EXPECT_EQ(TopLeft(grid, cells[0]), glm::vec2(0, 0));
    EXPECT_EQ(TopLeft(grid, cells[2]), glm::vec2(220, 0));
    EXPECT_EQ(TopLeft(grid, cells[3]), glm::vec2(0, 90)); // three fit a row
    EXPECT_EQ(cells[4]->rect().width, 100);
    EXPECT_FLOAT_EQ(g->preferredHeight(), 80 + 10 + 80);
}

TEST_F(LayoutTest, TextWrapsBetweenWordsAndReportsItsSize) {
    RectTransform* rt = MakeRect("label", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("merge two alike");
    ASSERT_EQ(text->lines().size(), 1u);
    const float oneLine = text->preferredWidth();
    EXPECT_GT(oneLine, 100.0f);
    EXPECT_LT(oneLine, 1000.0f);

    rt->SetSizeDelta({oneLine * 0.75f, 200});
    const auto& lines = text->lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "merge two");
    EXPECT_EQ(lines[1], "alike");
    EXPECT_GT(text->preferredHeight(), 60.0f);

    // A word wider than the rectangle breaks between characters instead of running out of it.
    rt->SetSizeDelta({60, 400});
    text->SetText("Presidential");
    EXPECT_GT(text->lines().size(), 1u);
    std::string joined;
    for (const auto& l : text->lines())
        joined += l;
    EXPECT_EQ(joined, "Presidential");

    // Best fit shrinks the glyphs until the text fits.
    rt->SetSizeDelta({oneLine * 0.5f, 60});
    text->SetText("merge two alike");
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(8);
    text->SetResizeTextMaxSize(40);
    EXPECT_LT(text->resolvedFontSize(), 40);
    EXPECT_GE(text->resolvedFontSize(), 8);

    // A fitter sizes a label to its text.
    text->SetResizeTextForBestFit(false);
    auto* fitter = rt->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    Step();
    EXPECT_NEAR(rt->rect().width, oneLine, 0.5f);
}

// Widths are remembered across labels; each label still gets the widths of its own font and size.
TEST_F(LayoutTest, TextWidthsFollowTheirOwnFontAndSize) {
    const char* regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto make = [&](const char* name, int size, const char* font) {
        RectTransform* rt = MakeRect(name, root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 200});
        auto* text = rt->gameObject()->AddComponent<Text>();
        if (font) text->SetFont(font);
        text->SetFontSize(size);
        text->SetText("merge two alike");
        return text;
    };
    Text* big = make("big", 40, nullptr);
    const float bigWidth = big->preferredWidth();
    Text* small = make("small", 20, nullptr);
    EXPECT_NEAR(small->preferredWidth(), bigWidth / 2, bigWidth * 0.1f);
    if (std::FILE* f = std::fopen(regular, "rb")) {
        std::fclose(f);
        Text* other = make("regular", 40, regular);
        EXPECT_NE(other->preferredWidth(), bigWidth); // another face, other widths
    }
    // A label whose size changes measures again at the new size.
    big->SetFontSize(20);
    EXPECT_FLOAT_EQ(big->preferredWidth(), small->preferredWidth());
    // A copy lays out as its original.
    GameObject* copy = engine::Instantiate(small->gameObject(), root);
    EXPECT_EQ(copy->GetComponent<Text>()->lines(), small->lines());
    EXPECT_FLOAT_EQ(copy->GetComponent<Text>()->preferredWidth(), small->preferredWidth());
}

// A drawn label prepared for a text draws it later from pictures already
// rendered, and shows its own text meanwhile.
TEST_F(LayoutTest, APreparedTextIsDrawnWithoutRenderingAgain) {
    RectTransform* rt = MakeRect("amount", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {290, 96});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(36);
    text->SetResizeTextMaxSize(80);
    text->SetOutline(4);
    text->SetShadow({0, -4});
    text->SetColor(engine::Color::Hex(0xFFE9A0));
    text->SetText("2.5M");
    engine::TextCache& cache = engine::TextCache::Instance();
    // Not drawn yet (as in a headless run): nothing is rendered ahead.
    const uint64_t before = cache.misses();
    text->Prepare("9.99M");
    EXPECT_EQ(cache.misses(), before);
    ASSERT_FALSE(text->mesh().empty());

    text->Prepare("2.51M long enough to shrink");
    EXPECT_EQ(text->text(), "2.5M");
    EXPECT_EQ(text->lines(), std::vector<std::string>{"2.5M"});
    const uint64_t misses = cache.misses();
    text->SetText("2.51M long enough to shrink");
    const engine::ui::UIMesh& mesh = text->mesh();
    EXPECT_FALSE(mesh.empty());
    EXPECT_EQ(cache.misses(), misses);
    EXPECT_LT(text->resolvedFontSize(), 80);
}
