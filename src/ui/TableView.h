#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/AbstractTableViewDataSource.h"
#include "ui/TableViewCell.h"

// A recycling list on the scroll rectangle of its own object. Rows come in
// sections, each with an optional header; only the positions between the
// viewport's edges have cell objects, and cells that scroll out of sight are
// parked by reuse identifier for the data source to hand out again.
//
// Lengths are along the scroll axis, in the content rectangle's local units,
// measured from the content's start edge (top for a vertical table, left for a
// horizontal one). A position is (section, row) with row −1 for the header;
// positions order by section, then row.
class TableView : public engine::Copyable<TableView> {
  public:
    // The first value is spelled as the saved scenes have it.
    enum class Direction : int32_t { Verical = 0, Horizontal = 1 };

    class TableSize;

    // The layout of one section: where its header and each row begin.
    class SectionSize {
      public:
        // Asks the data source for section `section`, which begins at `offset`.
        SectionSize(TableView* table, AbstractTableViewDataSource* dataSource, int section, float offset);

        // rows[0] is the section's start (its header); rows[k + 1] is where row k begins.
        const std::vector<float>& rows() const { return rows_; }
        float Top() const { return rows_[0]; }
        // Where the next section begins.
        float Bottom() const { return bottom_; }
        bool HasHeader() const { return hasHeader_; }
        int RowCount() const { return static_cast<int>(rows_.size()) - 1; }
        bool Empty() const { return RowCount() == 0 && Top() >= Bottom(); }

        // −2 outside [Top, Bottom]; −1 in the header's area; else the row there
        // (an offset exactly on a row's start belongs to that row).
        int RowAt(float offset) const;
        float Offset(int index) const { return rows_[static_cast<size_t>(index)]; }
        bool Next(int& index) const;
        bool Prev(int& index) const;

      private:
        std::vector<float> rows_;
        float bottom_ = 0;
        bool hasHeader_ = false;
        bool ascending_ = true; // rows_ never decreases: binary search applies
    };

    // The layout of the whole table, computed once per reload.
    class TableSize {
      public:
        TableSize(TableView* table, AbstractTableViewDataSource* dataSource);

        const std::vector<SectionSize>& sections() const { return sections_; }
        // True when every section is empty, and when there are none.
        bool Empty() const { return empty_; }
        // The end of the last section; 0 without sections.
        float TotalHeight() const { return sections_.empty() ? 0.0f : sections_.back().Bottom(); }
        int SectionCount() const { return static_cast<int>(sections_.size()); }
        const SectionSize& FirstSection() const { return sections_.front(); }
        const SectionSize& LastSection() const { return sections_.back(); }

        // −1 outside [0, TotalHeight]; else the last section starting at or
        // before `offset` (a boundary belongs to the later section).
        int SectionAt(float offset) const;
        // The position at `offset`; false outside the table. `row` is left
        // alone when no section is there.
        bool RowAt(float offset, int& section, int& row) const;
        float Offset(int section, int index) const {
            return sections_[static_cast<size_t>(section)].Offset(index);
        }
        // One step forwards (backwards); false at the table's end (start), else
        // whether the new position is still at or before (after) the stop.
        bool Next(int& section, int& row, int stopSection, int stopRow) const;
        bool Prev(int& section, int& row, int stopSection, int stopRow) const;
        static int IndexCompare(int s0, int r0, int s1, int r1) { return s0 != s1 ? s0 - s1 : r0 - r1; }
        // The positions covering [startOffset, endOffset]; false when nothing is there.
        bool FindCellRange(float startOffset, float endOffset, int& startSection, int& startRow,
                           int& endSection, int& endRow) const;

      private:
        std::vector<SectionSize> sections_;
        std::vector<float> tops_; // each section's Top, for the look-up
        bool ascending_ = true;
        bool empty_ = true;
    };

    // TableSize::Next or TableSize::Prev.
    using Traverse = bool (TableSize::*)(int& section, int& row, int stopSection, int stopRow) const;
    using CellList = std::list<engine::Ref<TableViewCell>>;

    Direction direction = Direction::Verical;
    engine::Ref<AbstractTableViewDataSource> datasource;

    // Rebuilds the layout from the data source and places the cells for the
    // current scroll position. With purgeCache every cell object is
    // destroyed; without, cells with a reuse identifier are parked for reuse.
    void ReloadData(bool purgeCache);
    void ReloadNoPurgeCache() { ReloadData(false); }
    void ReloadAndPurgeCache() { ReloadData(true); }
    // For the data source: the most recently parked cell under `identifier`, or null.
    TableViewCell* GetReusableCell(const std::string& identifier);
    // Scrolls a vertical table to its end.
    void ScrollToBottom();

    const CellList& VisibleCells() const { return visibleCells; }
    engine::ui::ScrollRect* ScrollRect() const { return scrollRect.get(); }
    // The viewport's start and end edges as lengths from the content's start.
    float TopOffset() const;
    float BottomOffset() const;
    int NumberOfSections();
    int NumberOfRows(int section);
    // The layout of the last reload; null before the first.
    const TableSize* Layout() const { return tableSize.get(); }
    // Parked cells under `identifier`.
    int CachedCount(const std::string& identifier) const;

    // Where parked cells wait, far outside any viewport.
    static constexpr glm::vec2 ParkedPosition{-5000.0f, 5000.0f};

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnScroll(glm::vec2 value);
    void GenerateVisibleRange();
    void GenerateCells(int startSection, int startRow, int endSection, int endRow, bool backward);
    void AddCell(TableViewCell* cell, float offset, bool atFirst);
    void Cache(TableViewCell* cell);
    bool Exceesing() const;
    engine::ui::RectTransform* Content() const;
    engine::ui::RectTransform* Viewport() const;
    static void DestroyCell(TableViewCell* cell);

    CellList visibleCells;
    std::unordered_map<std::string, CellList> reusableCells;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::shared_ptr<const TableSize> tableSize;
    bool subscribed_ = false;
};
