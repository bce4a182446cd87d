#pragma once
#include <any>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class Item;

// A list screen: one Item per element of its data, copied from one item
// template under `parent`. Views derive through engine::Copyable<MyView, View>.
class View : public engine::Behaviour {
  public:
    // The template of one item (a template root or an inactive scene object).
    engine::Ref<engine::GameObject> itemPrefab;
    // Where the items are created.
    engine::Ref<engine::Transform> parent;

    // The elements to show, in order; none when there is nothing to show.
    virtual std::optional<std::vector<std::any>> GetData() = 0;
    // Rebuilds the items from GetData().
    virtual void Generate();
    // Destroys every item (at the end of the frame) and forgets them.
    virtual void Reset();

    const std::vector<engine::Ref<Item>>& Items() const { return items; }

  protected:
    View() = default;
    View(const View& other) = default;
    void Start() override { Generate(); }

    std::vector<engine::Ref<Item>> items;
};
