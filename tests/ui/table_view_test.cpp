/*
 * Tests TableView from its layout arithmetic up to the cells it places, parks, reuses and
 * destroys, then runs it with SampleTableViewDataSource. Most tests build a table, scroll or
 * reload it, and compare the visible (section, row) pairs with the positions worked out from the
 * section sizes. The source's count of made cells and the table's count of cached ones tell reuse
 * apart from creation. Where destroyed cells are counted, a frame has to run first, because they
 * are still under the content until then.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "table_fixture.h"
#include "ui/SampleTableViewDataSource.h"

using tabletest::ListSource;
using tabletest::Pos;
using Section = ListSource::Section;
using Dir = TableView::Direction;

namespace {

class TableViewTest : public tabletest::TableFixture {};

// ---- Layout ----------------------------------------------------------------------

TEST_F(TableViewTest, ThreeSectionsOfTenRowsLayOutAsExpected) {
    Build(tabletest::ThreeByTen());
    const TableView::TableSize* layout = table->Layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_FLOAT_EQ(layout->TotalHeight(), 3450.0f);
    EXPECT_FLOAT_EQ(layout->sections()[1].Top(), 1150.0f);
    // Offset counts the header as item 0, so item 1 is the first row: 1150 + 50 = 1200.
    EXPECT_FLOAT_EQ(layout->Offset(1, 1), 1200.0f); // row 0 of section 1
    EXPECT_FLOAT_EQ(layout->sections()[0].Bottom(), 1150.0f);
    EXPECT_TRUE(layout->sections()[0].HasHeader());
    EXPECT_EQ(layout->sections()[2].RowCount(), 10);
    // The content is as long as the table.
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 3450.0f);
}

TEST_F(TableViewTest, LookUpsOnBoundariesAndHeaders) {
    Build(tabletest::ThreeByTen());
    const TableView::TableSize& layout = *table->Layout();
    struct Case {
        float offset;
        int section, row;
        bool found;
    };
    // The spacing after a row belongs to that row: row 0 fills 50..150 but is still found at
    // 159.9. A shared boundary belongs to the later item, so 160 is row 1 and 1150 is the header
    // of section 1. The very end, 3450, has no later item and still counts as the last row.
    const Case cases[] = {
        {-0.01f, -1, 0, false},  {0, 0, -1, true},   {49.9f, 0, -1, true},  {50, 0, 0, true},
        {159.9f, 0, 0, true},    {160, 0, 1, true},  {1149.9f, 0, 9, true}, {1150, 1, -1, true},
        {1199.9f, 1, -1, true},  {1200, 1, 0, true}, {1310, 1, 1, true},    {3450, 2, 9, true},
        {3450.1f, -1, 0, false},
    };
    for (const Case& c : cases) {
        int s = 0, r = 0;
        EXPECT_EQ(layout.RowAt(c.offset, s, r), c.found) << c.offset;
        EXPECT_EQ(s, c.section) << c.offset;
        // A failed look-up is checked for section -1 alone; its row is left open here.
        if (c.found) {
            EXPECT_EQ(r, c.row) << c.offset;
        }
    }
    // A section takes offsets measured from the start of the table, and section 1 covers
    // 1150..2300. Outside that it answers -2, since -1 already means the header.
    EXPECT_EQ(layout.sections()[1].RowAt(1149.9f), -2);
    EXPECT_EQ(layout.sections()[1].RowAt(2300.1f), -2);
}

TEST_F(TableViewTest, SectionEndsAndEmptiness) {
    struct Case {
        Section section;
        float bottom;
        bool empty;
    };
    // The fields are rows, header, row and spacing. The last case adds up to 40 + 2 × (100 + 10) =
    // 260. A section counts as empty when its length is zero, not when it has no rows, as the
    // first case shows.
    const Case cases[] = {
        {{0, 0, 100, 10}, 10, false},   // no rows, no header: only the spacing
        {{0, 0, 100, 0}, 0, true},      // nothing at all
        {{0, 40, 100, 10}, 50, false},  // a header alone is followed by the spacing
        {{2, 40, 100, 10}, 260, false}, // spacing after every row, none after the header
    };
    for (const Case& c : cases) {
        Build({c.section});
        const auto& s = table->Layout()->sections()[0];
        EXPECT_FLOAT_EQ(s.Bottom(), c.bottom);
        EXPECT_EQ(s.Empty(), c.empty);
        EXPECT_EQ(table->Layout()->Empty(), c.empty);
        engine::DestroyImmediate(view->gameObject());
    }
}

TEST_F(TableViewTest, TraversalVisitsHeadersAndSkipsNothing) {
    // Section 1 has a header but no rows and section 2 has a row but no header, so the walk has to
    // cope with either one missing.
    Build({{2, 50, 100, 0}, {0, 50, 100, 0}, {1, 0, 100, 0}});
    const TableView::TableSize& layout = *table->Layout();
    std::vector<Pos> forward;
    // Row -2 is one step before the header, so the first Next lands on (0, -1). The stop (99, 99)
    // lies beyond the table, which leaves the end of the table to finish the walk.
    int s = 0, r = -2;
    while (layout.Next(s, r, 99, 99))
        forward.push_back({s, r});
    const std::vector<Pos> expected{{0, -1}, {0, 0}, {0, 1}, {1, -1}, {2, -1}, {2, 0}};
    EXPECT_EQ(forward, expected);
    EXPECT_EQ((Pos{s, r}), (Pos{2, 0})) << "a failed step changes nothing";

    std::vector<Pos> backward;
    // One past the single row of section 2, so that the first Prev returns (2, 0).
    s = 2;
    r = 1;
    while (layout.Prev(s, r, -1, -1))
        backward.push_back({s, r});
    EXPECT_EQ(backward, std::vector<Pos>(expected.rbegin(), expected.rend()));

    // The stop position ends a walk: Next answers false once past it.
    s = 0;
    // The stop is inclusive: the step from (0, 0) to (0, 1) succeeds and the next one fails.
    r = 0;
    EXPECT_TRUE(layout.Next(s, r, 0, 1));
    EXPECT_FALSE(layout.Next(s, r, 0, 1));
    // The section is compared before the row, and a header sorts ahead of the rows in its section.
    EXPECT_LT(TableView::TableSize::IndexCompare(1, -1, 1, 0), 0);
    EXPECT_GT(TableView::TableSize::IndexCompare(2, -1, 1, 9), 0);
}

TEST_F(TableViewTest, CellRangeOutsideTheTable) {
    Build(tabletest::ThreeByTen());
    const TableView::TableSize& layout = *table->Layout();
    int ss = 7, sr = 7, es = 7, er = 7;
    EXPECT_FALSE(layout.FindCellRange(3500, 3800, ss, sr, es, er)) << "past the end";
    EXPECT_FALSE(layout.FindCellRange(-400, -100, ss, sr, es, er)) << "before the start";
    // A range that sticks out of the table is cut to what exists. 200 falls in row 1, which covers
    // 160..270.
    ASSERT_TRUE(layout.FindCellRange(-100, 200, ss, sr, es, er));
    EXPECT_EQ((Pos{ss, sr}), (Pos{0, -1}));
    EXPECT_EQ((Pos{es, er}), (Pos{0, 1}));
    // Section 2 starts at 2300, so its row 8 covers 3230..3340 and contains 3300. The end is cut
    // back to row 9, the last one.
    ASSERT_TRUE(layout.FindCellRange(3300, 3700, ss, sr, es, er));
    EXPECT_EQ((Pos{ss, sr}), (Pos{2, 8}));
    EXPECT_EQ((Pos{es, er}), (Pos{2, 9}));
}

TEST_F(TableViewTest, NoSectionsPlacesNothing) {
    Build({});
    ASSERT_NE(table->Layout(), nullptr);
    EXPECT_TRUE(table->Layout()->Empty());
    EXPECT_FLOAT_EQ(table->Layout()->TotalHeight(), 0.0f);
    EXPECT_TRUE(table->VisibleCells().empty());
    ScrollTo(100);
    EXPECT_TRUE(table->VisibleCells().empty());
    EXPECT_EQ(source->made, 0);
}

TEST_F(TableViewTest, NoDataSourceDoesNothing) {
    Build(tabletest::ThreeByTen());
    // Without a source neither the purging reload nor the scroll touches the cells, so the header
    // and three rows placed by Build remain. The section count still drops to 0 at once.
    table->datasource = nullptr;
    table->ReloadData(true);
    ScrollTo(500);
    EXPECT_EQ(table->VisibleCells().size(), 4u) << "the cells of the last reload stay as they were";
    EXPECT_EQ(table->NumberOfSections(), 0);
}

// ---- Placing and recycling -----------------------------------------------------------

TEST_F(TableViewTest, PlacesTheRowsBetweenTheViewportsEdgesAtTheirOffsets) {
    Build(tabletest::ThreeByTen());
    // 0..300: the header (0..50) and rows 0 (50), 1 (160) and 2 (270).
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, -1}, {0, 0}, {0, 1}, {0, 2}}));
    const float offsets[] = {0, 50, 160, 270};
    int i = 0;
    for (const auto& cell : table->VisibleCells()) {
        engine::ui::RectTransform* rt = cell->Rect();
        // Pivot and anchor both sit at the top centre, which makes the anchored y exactly minus
        // the row's offset.
        EXPECT_EQ(rt->parent(), content);
        EXPECT_EQ(rt->pivot(), glm::vec2(0.5f, 1.0f));
        EXPECT_EQ(rt->anchorMin(), glm::vec2(0.5f, 1.0f));
        EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, -offsets[i++]));
    }
    EXPECT_EQ(source->made, 4);
}

TEST_F(TableViewTest, ScrollingReusesParkedCellsSoTheCellCountStaysConstant) {
    Build({{30, 0, 100, 10}});
    const int start = source->made;
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 0}, {0, 1}, {0, 2}}));
    // One row down: row 0 is parked and taken again for row 3.
    ScrollTo(110);
    // The viewport now covers 110..410. Row 0 ended at 110, so its cell is free for row 3, which
    // starts at 330, and the cache is empty again.
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(source->made, start);
    EXPECT_EQ(table->CachedCount("row"), 0);
    // All the way down and back, in small and big steps.
    for (float y = 0; y <= 3000; y += 37) {
        ScrollTo(y);
        const auto v = Visible();
        ASSERT_FALSE(v.empty());
        for (size_t k = 1; k < v.size(); ++k)
            ASSERT_EQ(v[k].row, v[k - 1].row + 1) << "one unbroken run at " << y;
        // Each row takes 100 + 10 and there is no header, so row n must lie at 110 × n even when
        // its cell was used elsewhere before.
        for (const auto& cell : table->VisibleCells())
            ASSERT_FLOAT_EQ(-cell->Rect()->anchoredPosition().y, 110.0f * static_cast<float>(cell->Row()));
    }
    ScrollTo(0);
    // A jump longer than the viewport leaves no row in common, so the cells on show must be parked
    // and taken again.
    ScrollTo(2500);
    // A 300-long viewport touches three rows at offset 0 but four at offset 50 (0, 110, 220 and
    // 330), hence the one extra cell.
    EXPECT_LE(source->made, start + 1) << "a run across a row boundary may need one more";
    EXPECT_EQ(LiveCells(), source->made) << "every cell is visible or parked";
}

TEST_F(TableViewTest, ParkedCellsWaitFarOutsideTheViewport) {
    Build({{30, 0, 100, 10}});
    ScrollTo(2000);
    ScrollTo(2400); // from rows 18..20 to rows 21..24: three parked, four needed
    for (engine::Transform* t : content->children()) {
        auto* cell = t->gameObject()->GetComponent<TableViewCell>();
        const bool visible = std::any_of(table->VisibleCells().begin(), table->VisibleCells().end(),
                                         [&](const auto& c) { return c.get() == cell; });
        if (!visible) {
            EXPECT_EQ(static_cast<engine::ui::RectTransform*>(t)->anchoredPosition(),
                      TableView::ParkedPosition);
        }
    }
}

TEST_F(TableViewTest, AHeaderWithoutACellIsSkippedAndItsSpaceKept) {
    // Each section is 50 + 3 × 110 = 380 long, so the rows of section 1 start at 430, 540 and 650.
    Build({{3, 50, 100, 10, false}, {3, 50, 100, 10, false}});
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_FLOAT_EQ(table->VisibleCells().front()->Rect()->anchoredPosition().y, -50.0f);
    ScrollTo(300); // 300..600: the end of section 0, then section 1's header area (380..430) and its rows
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 2}, {1, 0}, {1, 1}}));
    EXPECT_FLOAT_EQ(table->VisibleCells().back()->Rect()->anchoredPosition().y, -540.0f);
    // Scrolling back must also pass over the missing header.
    ScrollTo(0);
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 0}, {0, 1}, {0, 2}}));
}

TEST_F(TableViewTest, ReloadsPurgeOrKeepTheCells) {
    Build({{30, 0, 100, 10}});
    ScrollTo(50);  // rows 0..3 visible
    ScrollTo(110); // rows 1..3 visible, row 0's cell parked
    const int made = source->made;
    ASSERT_EQ(table->CachedCount("row"), 1);

    // The three visible cells join the parked one, and three of the four are taken again. That
    // leaves one in the cache and makes none.
    table->ReloadData(false);
    EXPECT_EQ(source->made, made) << "kept for reuse";
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(table->CachedCount("row"), 1);

    table->ReloadData(true);
    EXPECT_EQ(table->CachedCount("row"), 0);
    EXPECT_EQ(source->made, made + static_cast<int>(Visible().size())) << "every cell made again";
    // Destroyed cells stay among the content's children until a frame has run, so counting them
    // earlier would include the old ones.
    Step();
    EXPECT_EQ(LiveCells(), static_cast<int>(Visible().size())) << "old ones, parked and visible, are gone";
}

TEST_F(TableViewTest, CellsWithoutAnIdentifierAreDestroyedNotParked) {
    Build({{30, 0, 100, 10}});
    source->rowId = "";
    // Cells made so far still carry the old identifier. The purge replaces them with ones made
    // under the new setting.
    table->ReloadData(true);
    Step();
    const int before = source->made;
    ScrollTo(400);
    EXPECT_EQ(table->CachedCount(""), 0);
    EXPECT_GT(source->made, before) << "nothing to reuse, so new cells were made";
    Step();
    EXPECT_EQ(LiveCells(), static_cast<int>(Visible().size()));
    table->ReloadData(false);
    Step();
    EXPECT_EQ(LiveCells(), static_cast<int>(Visible().size())) << "a plain reload destroys them too";
}

TEST_F(TableViewTest, HorizontalTablesRunLeftToRight) {
    // Both ends of the viewport are inclusive: column 4 starts exactly at 600 and is still placed.
    Build({{20, 0, 150, 0}}, Dir::Horizontal);
    // A 600-wide viewport over 150-wide columns: 0, 150, 300, 450 and the one starting at 600.
    EXPECT_EQ(Visible(), (std::vector<Pos>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    const auto& last = table->VisibleCells().back();
    EXPECT_EQ(last->Rect()->pivot(), glm::vec2(0.0f, 0.5f));
    EXPECT_EQ(last->Rect()->anchoredPosition(), glm::vec2(600, 0));
    EXPECT_FLOAT_EQ(content->sizeDelta().x, 3000.0f);
    // The viewport covers 1000..1600. Column 6 spans 900..1050 and column 10 spans 1500..1650, so
    // both are partly in view.
    ScrollTo(1000);
    EXPECT_FLOAT_EQ(table->TopOffset(), 1000.0f);
    EXPECT_FLOAT_EQ(table->BottomOffset(), 1600.0f);
    EXPECT_EQ(Visible().front(), (Pos{0, 6}));
    EXPECT_EQ(Visible().back(), (Pos{0, 10}));
}

TEST_F(TableViewTest, FillsTheViewportWhateverItsPivotAndTheCanvasScale) {
    // Offsets are in canvas units, so the scale must not change the number of rows. A viewport
    // taken as 600 would show seven rows and one taken as 150 would show two.
    canvas->SetScaleFactor(2.0f);
    Build({{30, 0, 100, 0}});
    view->SetPivot({0.5f, 0.5f});
    table->ReloadData(true);
    EXPECT_EQ(Visible().size(), 4u) << "rows 0..3 reach the bottom edge of a 300-tall viewport";
}

TEST_F(TableViewTest, ScrollToBottomShowsTheLastRows) {
    Build({{30, 0, 100, 0}});
    table->ScrollToBottom();
    Step();
    // 30 × 100 of content less the 300-long viewport leaves 2700.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2700.0f);
    EXPECT_EQ(Visible().back(), (Pos{0, 29}));
    // 200 of content under a viewport of 300 would give -100, so the position has to stop at 0.
    Build({{2, 0, 100, 0}});
    table->ScrollToBottom();
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "a short table stays at its start";
}

// ---- The sample data source ----------------------------------------------------------

TEST_F(TableViewTest, SampleDataSourceNamesAndMeasuresItsCells) {
    auto makeTemplate = [](const std::string& id, glm::vec2 size) {
        auto* go = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>(id);
        static_cast<engine::ui::RectTransform*>(go->transform())->SetSizeDelta(size);
        // The sample source writes a cell's title into the Text found among its children, which is
        // why each template gets a label.
        auto* label = engine::GameObject::CreateWith<engine::ui::RectTransform>("Label", go->transform());
        label->AddComponent<engine::ui::Text>();
        auto* cell = go->AddComponent<TableViewCell>();
        cell->reuseIdentifier = id;
        return cell;
    };
    TableViewCell* header = makeTemplate("header", {300, 40});
    TableViewCell* row = makeTemplate("row", {250, 90});

    Build({});
    // The source is swapped while the view is off, so the activation below loads the table from
    // the sample.
    view->gameObject()->SetActive(false);
    auto* sample = view->gameObject()->AddComponent<SampleTableViewDataSource>();
    // The second section has no header template, which gives it a header height of 0 and a null
    // header cell.
    sample->data = {{header, row, 5, 10}, {nullptr, row, 5, 0}};
    table->datasource = sample;
    view->gameObject()->SetActive(true);

    EXPECT_FLOAT_EQ(sample->GetHeaderHeight(table, 0), 40.0f);
    EXPECT_FLOAT_EQ(sample->GetHeaderHeight(table, 1), 0.0f);
    EXPECT_FLOAT_EQ(sample->GetRowHeight(table, 1, 3), 90.0f);
    EXPECT_EQ(sample->GetSectionHeader(table, 1), nullptr);
    // The length is taken along the scroll axis, so the 250 × 90 row template measures 250 here.
    // The direction is put back afterwards because ScrollTo chooses its axis by it.
    table->direction = Dir::Horizontal;
    EXPECT_FLOAT_EQ(sample->GetRowHeight(table, 0, 0), 250.0f);
    table->direction = Dir::Verical;

    const TableViewCell* first = table->VisibleCells().front();
    EXPECT_EQ(first->gameObject()->name(), "Header 0");
    EXPECT_EQ(first->GetComponentInChildren<engine::ui::Text>()->text(), "Header 0");
    // Rows of section 1 have no spacing and start at 540, 630, 720 and 810, so row 3 is the last
    // to begin before 850.
    ScrollTo(550); // section 1 starts at 40 + 5 × 100 = 540; 550..850 shows its rows 0..3
    const TableViewCell* last = table->VisibleCells().back();
    EXPECT_EQ(last->gameObject()->name(), "Content 1:3");
    EXPECT_EQ(last->GetComponentInChildren<engine::ui::Text>()->text(), "Content 1:3");

    // The templates are not children of the view, so the test destroys them itself.
    engine::DestroyImmediate(header->gameObject());
    engine::DestroyImmediate(row->gameObject());
}

} // namespace
