#pragma once
#include <any>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class View;

// One element of a View. Subclasses call the base UpdateUI first, then fill
// their widgets from the data.
class Item : public engine::Copyable<Item> {
  public:
    // Remembers the view and takes the next position in it (0 for the first item).
    virtual void UpdateUI(View* view, const std::any& data);

    View* GetView() const { return view.get(); }
    int Index() const { return index; }

  protected:
    engine::Ref<View> view;
    int index = 0;
};
