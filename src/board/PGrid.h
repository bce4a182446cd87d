#pragma once
#include "platform/core/Component.h"

// Lays the children of its object out in a centred grid of `column` columns.
class PGrid : public engine::Copyable<PGrid> {
  public:
    // Places every child by its sibling index: cells (1 + offsetX) apart horizontally and
    // (1 + offsetY) vertically, full rows centred on the origin, row 0 lowest unless flipped,
    // a partial last row shifted right by half a cell per missing cell.
    void SortColumn(int column, bool flipY, float offsetX, float offsetY);

    int Row() const { return row_; }
    int Column() const { return column_; }

  private:
    float Flip() const { return flipY_ ? -1.0f : 1.0f; }

    bool flipY_ = false;
    int row_ = 0;
    int column_ = 0;
};
