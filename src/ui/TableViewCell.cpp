/*
 * Finds the cell's rectangle on first use and remembers it.
 */
#include "ui/TableViewCell.h"

engine::ui::RectTransform* TableViewCell::Rect() {
    if (!rect) rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    return rect.get();
}
