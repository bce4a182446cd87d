#pragma once
#include "platform/core/Component.h"

class TableView;
class TableViewCell;

// What a TableView shows: sections of rows, their lengths along the scroll
// axis, and the cell objects. Rows are numbered from 0 in each section; the
// same numbers reach GetRowHeight and GetCell.
class AbstractTableViewDataSource : public engine::Behaviour {
  public:
    virtual int GetNumberOfSections(TableView* tableView) = 0;
    virtual int GetNumberOfRows(TableView* tableView, int section) = 0;
    // 0 for a section without a header.
    virtual float GetHeaderHeight(TableView* tableView, int section) = 0;
    virtual float GetRowHeight(TableView* tableView, int section, int row) = 0;
    // The gap after each row of the section.
    virtual float GetRowSpacing(TableView* tableView, int section) = 0;
    // The header's cell, or null for none (its space stays reserved).
    virtual TableViewCell* GetSectionHeader(TableView* tableView, int section) = 0;
    // A parked cell (TableView::GetReusableCell) or a new one; never null.
    virtual TableViewCell* GetCell(TableView* tableView, int section, int row) = 0;

  protected:
    AbstractTableViewDataSource() = default;
    AbstractTableViewDataSource(const AbstractTableViewDataSource& other) = default;
};
