#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

// One row (or section header) object of a TableView. Cells with the same
// reuse identifier are interchangeable: the view parks them when they scroll
// out of sight and the data source takes them back for rows that scroll in.
class TableViewCell : public engine::Copyable<TableViewCell> {
  public:
    // Set on the cell's template; empty means the cell is never parked, only destroyed.
    std::string reuseIdentifier;

    // The cell's own rectangle (looked up again if it is missing).
    engine::ui::RectTransform* Rect();

    // The position the cell shows; row −1 is the section's header.
    int Section() const { return section_; }
    int Row() const { return row_; }
    void SetSection(int section) { section_ = section; }
    void SetRow(int row) { row_ = row; }
    void SetIndex(int section, int row) {
        section_ = section;
        row_ = row;
    }

  protected:
    void Awake() override { Rect(); }

  private:
    engine::Ref<engine::ui::RectTransform> rect;
    int section_ = 0;
    int row_ = 0;
};
