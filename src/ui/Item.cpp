/*
 * Takes an item's index from the view's current item count, so the view must list it only
 * afterwards.
 */
#include "ui/Item.h"

#include "ui/View.h"

void Item::UpdateUI(View* v, const std::any& /*data*/) {
    view = v;
    index = v ? static_cast<int>(v->Items().size()) : 0;
}
