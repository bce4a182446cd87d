/*
 * Shows a long list while keeping only the cells near the viewport in place. ReloadData asks the
 * data source for every length, builds a fixed layout of offsets and sizes the content. Scrolling
 * turns the viewport's edges into offsets, looks up the cells there, parks those that left and
 * requests those that came in. visibleCells stays in section and row order, because trimming and
 * filling work at its ends. Row -1 stands for a section's header throughout.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "platform/core/GameObject.h"

using engine::ui::RectTransform;

// ---- SectionSize -------------------------------------------------------------

TableView::SectionSize::SectionSize(TableView* table, AbstractTableViewDataSource* ds, int section,
                                    float offset) {
    const int n = std::max(0, ds->GetNumberOfRows(table, section));
    const float header = ds->GetHeaderHeight(table, section);
    const float spacing = ds->GetRowSpacing(table, section);
    // Slot 0 holds the start of the header and slot k + 1 the start of row k. At offset 100, with
    // a header of 20, three rows of 50 and a spacing of 10, the slots become 100, 120, 180 and
    // 240, and bottom_ is 240 + 50 + 10 = 300.
    rows_.resize(static_cast<size_t>(n) + 1);
    rows_[0] = offset;
    float last = header;
    if (n > 0) {
        // No spacing after the header.
        rows_[1] = offset + header;
        for (int k = 0; k + 2 <= n; ++k) {
            const float h = ds->GetRowHeight(table, section, k);
            rows_[static_cast<size_t>(k) + 2] = rows_[static_cast<size_t>(k) + 1] + h + spacing;
        }
        last = ds->GetRowHeight(table, section, n - 1);
    }
    hasHeader_ = header > 0;
    bottom_ = rows_[static_cast<size_t>(n)] + last + spacing;
    // A negative height or spacing can put the starts out of order, and the binary search in RowAt
    // needs them sorted.
    ascending_ = std::is_sorted(rows_.begin(), rows_.end());
}

// Gives -2 outside the section, -1 on the header and otherwise the row. With starts 100, 120, 180
// and 240, offset 185 finds slot 2 and so row 1. Spacing belongs to the row before it. A header of
// length 0 shares its start with row 0, and the row wins.
int TableView::SectionSize::RowAt(float offset) const {
    // Written so that a NaN offset counts as outside.
    if (!(offset >= Top()) || offset > Bottom()) return -2;
    int k;
    if (ascending_) {
        k = static_cast<int>(std::upper_bound(rows_.begin(), rows_.end(), offset) - rows_.begin()) - 1;
    } else {
        k = static_cast<int>(rows_.size()) - 1;
        while (k > 0 && !(rows_[static_cast<size_t>(k)] <= offset))
            --k;
    }
    return k - 1;
}

bool TableView::SectionSize::Next(int& index) const {
    if (index >= RowCount() - 1) return false;
    ++index;
    return true;
}

bool TableView::SectionSize::Prev(int& index) const {
    if (index < 0) return false;
    --index;
    return true;
}

// ---- TableSize -----------------------------------------------------------------

TableView::TableSize::TableSize(TableView* table, AbstractTableViewDataSource* ds) {
    const int count = std::max(0, ds->GetNumberOfSections(table));
    sections_.reserve(static_cast<size_t>(count));
    tops_.reserve(static_cast<size_t>(count));
    float offset = 0;
    for (int s = 0; s < count; ++s) {
        sections_.emplace_back(table, ds, s, offset);
        tops_.push_back(sections_.back().Top());
        offset = sections_.back().Bottom();
    }
    empty_ = std::all_of(sections_.begin(), sections_.end(), [](const SectionSize& s) { return s.Empty(); });
    ascending_ = std::is_sorted(tops_.begin(), tops_.end());
}

// An offset on the border between two sections belongs to the later one, because upper_bound
// passes over equal tops.
int TableView::TableSize::SectionAt(float offset) const {
    if (!(offset >= 0) || offset > TotalHeight()) return -1;
    if (ascending_)
        return static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), offset) - tops_.begin()) - 1;
    for (int s = SectionCount() - 1; s >= 0; --s)
        if (tops_[static_cast<size_t>(s)] <= offset) return s;
    return -1;
}

bool TableView::TableSize::RowAt(float offset, int& section, int& row) const {
    section = SectionAt(offset);
    if (section >= 0) row = sections_[static_cast<size_t>(section)].RowAt(offset);
    return section >= 0 && row >= -1;
}

// Moves one cell forward, from a section's last row to the next header, and tells whether the new
// position is still within the stop, which is included. Past the stop it returns false with the
// indexes already moved.
bool TableView::TableSize::Next(int& section, int& row, int stopSection, int stopRow) const {
    if (section < 0 || section >= SectionCount()) return false;
    if (row < sections_[static_cast<size_t>(section)].RowCount() - 1) {
        ++row;
    } else {
        if (section == SectionCount() - 1) return false;
        ++section;
        row = -1;
    }
    return IndexCompare(section, row, stopSection, stopRow) <= 0;
}

// The mirror of Next: a header leads to the last row of the section before, or to that section's
// header when it has no rows.
bool TableView::TableSize::Prev(int& section, int& row, int stopSection, int stopRow) const {
    if (section < 0 || section >= SectionCount()) return false;
    if (row >= 0) {
        --row;
    } else {
        if (section == 0) return false;
        --section;
        row = sections_[static_cast<size_t>(section)].RowCount() - 1;
    }
    return IndexCompare(section, row, stopSection, stopRow) >= 0;
}

bool TableView::TableSize::FindCellRange(float startOffset, float endOffset, int& startSection, int& startRow,
                                         int& endSection, int& endRow) const {
    // Rejects a viewport wholly before or after the table; the negated comparisons reject NaN as
    // well.
    if (!(endOffset >= 0) || empty_ || !(TotalHeight() >= startOffset)) return false;
    // A viewport reaching past either end of the table, as when the content is pulled beyond its
    // start, is cut to the first header or the last row.
    if (!RowAt(startOffset, startSection, startRow)) {
        startSection = 0;
        startRow = -1;
    }
    if (!RowAt(endOffset, endSection, endRow)) {
        endSection = SectionCount() - 1;
        endRow = LastSection().RowCount() - 1;
    }
    return true;
}

// ---- TableView -------------------------------------------------------------------

void TableView::Awake() {
    scrollRect = GetComponent<engine::ui::ScrollRect>();
}

void TableView::OnEnable() {
    // Loaded before the listener is added, so resizing the content here does not reach OnScroll.
    ReloadData(false);
    if (engine::ui::ScrollRect* sr = scrollRect.get())
        sr->onValueChanged.AddListener(this, &TableView::OnScroll);
}

void TableView::OnDisable() {
    if (engine::ui::ScrollRect* sr = scrollRect.get())
        sr->onValueChanged.RemoveListener(this, &TableView::OnScroll);
}

RectTransform* TableView::Content() const {
    engine::ui::ScrollRect* sr = scrollRect.get();
    return sr ? sr->content() : nullptr;
}

RectTransform* TableView::Viewport() const {
    engine::ui::ScrollRect* sr = scrollRect.get();
    return sr ? sr->viewport() : nullptr;
}

int TableView::NumberOfSections() {
    AbstractTableViewDataSource* ds = datasource.get();
    return ds ? ds->GetNumberOfSections(this) : 0;
}

int TableView::NumberOfRows(int section) {
    AbstractTableViewDataSource* ds = datasource.get();
    return ds ? ds->GetNumberOfRows(this, section) : 0;
}

int TableView::CachedCount(const std::string& identifier) const {
    auto it = reusableCells.find(identifier);
    if (it == reusableCells.end()) return 0;
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(),
                      [](const engine::Ref<TableViewCell>& c) { return c.get() != nullptr; }));
}

// Distance from the content's start to the viewport's near edge, measured in the content's own
// space. With the content's top at y 0 and the viewport's top at y -150 there, the result is 150.
// It is negative while the content is pulled past its start.
float TableView::TopOffset() const {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport) return 0.0f;
    const engine::Rect& vr = viewport->rect();
    const engine::Rect& cr = content->rect();
    if (direction == Direction::Verical) {
        const glm::vec3 p =
            content->InverseTransformPoint(viewport->TransformPoint({vr.xMax(), vr.yMax(), 0}));
        return cr.yMax() - p.y;
    }
    const glm::vec3 p = content->InverseTransformPoint(viewport->TransformPoint({vr.xMin(), vr.yMin(), 0}));
    return p.x - cr.xMin();
}

float TableView::BottomOffset() const {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport) return 0.0f;
    const engine::Rect& vr = viewport->rect();
    const engine::Rect& cr = content->rect();
    if (direction == Direction::Verical) {
        const glm::vec3 p =
            content->InverseTransformPoint(viewport->TransformPoint({vr.xMin(), vr.yMin(), 0}));
        return cr.yMax() - p.y;
    }
    const glm::vec3 p = content->InverseTransformPoint(viewport->TransformPoint({vr.xMax(), vr.yMax(), 0}));
    return p.x - cr.xMin();
}

void TableView::DestroyCell(TableViewCell* cell) {
    if (!cell) return;
    engine::GameObject* go = cell->gameObject();
    // Hidden now, so it does not show under its replacement until the frame ends.
    go->SetActive(false);
    engine::Destroy(go);
}

void TableView::ReloadData(bool purgeCache) {
    AbstractTableViewDataSource* ds = datasource.get();
    if (!ds) return;
    CellList old;
    old.swap(visibleCells);
    if (purgeCache) {
        for (auto& [identifier, list] : reusableCells) {
            for (const engine::Ref<TableViewCell>& cell : list)
                DestroyCell(cell.get());
            list.clear();
        }
        reusableCells.clear();
        for (const engine::Ref<TableViewCell>& cell : old)
            DestroyCell(cell.get());
    } else {
        // Parked before new cells are requested, so the data source can hand these same cells out
        // again.
        for (const engine::Ref<TableViewCell>& cell : old)
            if (TableViewCell* c = cell.get()) Cache(c);
    }

    tableSize = std::make_shared<const TableSize>(this, ds);
    if (RectTransform* content = Content()) {
        // The content needs its new size before the visible range is found, since offsets are
        // measured against its rectangle.
        const glm::vec2 size = content->sizeDelta();
        const float total = tableSize->TotalHeight();
        content->SetSizeDelta(direction == Direction::Verical ? glm::vec2(size.x, total)
                                                              : glm::vec2(total, size.y));
    }
    GenerateVisibleRange();
}

TableViewCell* TableView::GetReusableCell(const std::string& identifier) {
    auto it = reusableCells.find(identifier);
    if (it == reusableCells.end()) return nullptr;
    CellList& list = it->second;
    // A parked cell destroyed from outside is simply forgotten.
    while (!list.empty()) {
        TableViewCell* cell = list.back().get();
        list.pop_back();
        if (cell) return cell;
    }
    return nullptr;
}

void TableView::ScrollToBottom() {
    RectTransform* content = Content();
    RectTransform* viewport = Viewport();
    if (!content || !viewport || !tableSize) return;
    // The viewport's own height (its size delta is 0 when it is stretched), and
    // never past the start when the table is shorter than the viewport.
    const float y = std::max(0.0f, tableSize->TotalHeight() - viewport->rect().height);
    // A total of 1000 in a viewport 400 high gives y 600; a total of 300 gives 0.
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
}

// The cells are appended, so visibleCells must be empty here or some would appear twice.
void TableView::GenerateVisibleRange() {
    std::shared_ptr<const TableSize> layout = tableSize;
    if (!layout) return;
    int ss = 0, sr = -1, es = 0, er = -1;
    if (layout->FindCellRange(TopOffset(), BottomOffset(), ss, sr, es, er))
        GenerateCells(ss, sr, es, er, false);
}

void TableView::GenerateCells(int startSection, int startRow, int endSection, int endRow, bool backward) {
    // Held here: a data source that reloads from inside GetCell replaces the layout.
    std::shared_ptr<const TableSize> layout = tableSize;
    AbstractTableViewDataSource* ds = datasource.get();
    if (!layout || !ds) return;
    const Traverse step = backward ? &TableSize::Prev : &TableSize::Next;
    int section = startSection;
    // Starts one step outside the range because the loop moves before it reads: going forward from
    // the header at -1, this is -2.
    int row = backward ? startRow + 1 : startRow - 1;
    while ((layout.get()->*step)(section, row, endSection, endRow) &&
           (visibleCells.size() < 2 || !Exceesing())) {
        TableViewCell* cell =
            row == -1 ? ds->GetSectionHeader(this, section) : ds->GetCell(this, section, row);
        if (!cell) continue;
        cell->SetIndex(section, row);
        // Slot 0 of a section is its header, hence row + 1.
        AddCell(cell, layout->Offset(section, row + 1), backward);
    }
}

void TableView::AddCell(TableViewCell* cell, float offset, bool atFirst) {
    RectTransform* rt = cell->Rect();
    RectTransform* content = Content();
    if (!rt || !content) return;
    if (rt->parent() != content) rt->SetParent(content, false);
    rt->SetLocalScale({1, 1, 1});
    if (direction == Direction::Verical) {
        // With pivot and anchors at the top centre, an offset of 120 becomes y -120 and puts the
        // cell's top edge 120 below the content's top.
        rt->SetPivot({0.5f, 1.0f});
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->SetAnchoredPosition({0, -offset});
    } else {
        rt->SetPivot({0.0f, 0.5f});
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetAnchoredPosition({offset, 0});
    }
    // Keeps the list in index order, which the trimming in OnScroll depends on.
    if (atFirst)
        visibleCells.emplace_front(cell);
    else
        visibleCells.emplace_back(cell);
}

void TableView::Cache(TableViewCell* cell) {
    if (cell->reuseIdentifier.empty()) {
        DestroyCell(cell);
        return;
    }
    CellList& list = reusableCells[cell->reuseIdentifier];
    RectTransform* rt = cell->Rect();
    RectTransform* content = Content();
    if (rt && content && rt->parent() != content) rt->SetParent(content, false);
    // A parked cell is moved away but not deactivated, so reuse only has to place it again.
    if (rt) rt->SetAnchoredPosition(ParkedPosition);
    list.emplace_back(cell);
}

bool TableView::Exceesing() const {
    RectTransform* viewport = Viewport();
    TableViewCell* first = visibleCells.front().get();
    TableViewCell* last = visibleCells.back().get();
    if (!viewport || !first || !last) return false;
    // The viewport's edges in world space, whatever its pivot and scale.
    glm::vec3 corners[4];
    viewport->GetWorldCorners(corners);
    // AddCell puts the pivot on a cell's leading edge, so these are the points where the first and
    // last cells start. The result is true when the first starts at or beyond the viewport's far
    // edge, or the last at or before its near edge.
    const glm::vec3 a = first->transform()->position();
    const glm::vec3 b = last->transform()->position();
    if (direction == Direction::Verical) return a.y <= corners[0].y || b.y >= corners[1].y;
    return a.x >= corners[2].x || b.x <= corners[0].x;
}

// Trims both ends before filling them, so cells that just left can serve those coming in. With
// rows 3 to 8 shown and 5 to 10 now in view, 3 and 4 are parked, 5 to 8 stay untouched and only 9
// and 10 are requested.
void TableView::OnScroll(glm::vec2 /*value*/) {
    std::shared_ptr<const TableSize> layout = tableSize;
    if (!layout || !datasource || layout->Empty()) return;
    auto dropDead = [this] {
        while (!visibleCells.empty() && !visibleCells.front())
            visibleCells.pop_front();
        while (!visibleCells.empty() && !visibleCells.back())
            visibleCells.pop_back();
    };
    dropDead();
    const float top = TopOffset();
    const float bottom = BottomOffset();

    int ts = 0, tr = -1;
    if (!visibleCells.empty() && layout->RowAt(top, ts, tr)) {
        while (!visibleCells.empty()) {
            TableViewCell* cell = visibleCells.front().get();
            if (cell && TableSize::IndexCompare(cell->Section(), cell->Row(), ts, tr) >= 0) break;
            visibleCells.pop_front();
            if (cell) Cache(cell);
        }
    }
    int bs = 0, br = -1;
    if (!visibleCells.empty() && layout->RowAt(bottom, bs, br)) {
        while (!visibleCells.empty()) {
            TableViewCell* cell = visibleCells.back().get();
            if (cell && TableSize::IndexCompare(cell->Section(), cell->Row(), bs, br) <= 0) break;
            visibleCells.pop_back();
            if (cell) Cache(cell);
        }
    }
    dropDead();
    if (visibleCells.empty()) {
        // After a long jump no old cell is left to extend from, so the whole range is made anew.
        GenerateVisibleRange();
        return;
    }

    {
        TableViewCell* first = visibleCells.front().get();
        int ss = 0, sr = -1;
        if (!layout->RowAt(top, ss, sr)) {
            ss = 0;
            sr = -1;
        }
        int fs = first->Section(), fr = first->Row();
        if (TableSize::IndexCompare(ss, sr, fs, fr) < 0) {
            // The result can be ignored, because the comparison has shown that an earlier cell
            // exists. fs and fr now name the cell just before the first visible one, where the
            // backward fill begins.
            layout->Prev(fs, fr, ss, sr);
            GenerateCells(fs, fr, ss, sr, true);
        }
    }
    // The data source ran during the fill and may have reloaded the table, so the list is checked
    // again before its end is read.
    if (visibleCells.empty() || !visibleCells.back()) return;
    {
        TableViewCell* last = visibleCells.back().get();
        int es = 0, er = -1;
        if (!layout->RowAt(bottom, es, er)) {
            es = layout->SectionCount() - 1;
            er = layout->LastSection().RowCount() - 1;
        }
        int ls = last->Section(), lr = last->Row();
        if (TableSize::IndexCompare(ls, lr, es, er) < 0) {
            layout->Next(ls, lr, es, er);
            GenerateCells(ls, lr, es, er, false);
        }
    }
}
