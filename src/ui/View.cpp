/*
 * Builds one item per data element, clearing the old ones first, so a repeated Generate replaces
 * the list instead of growing it.
 */
#include "ui/View.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "ui/Item.h"

void View::Reset() {
    for (const engine::Ref<Item>& item : items)
        if (item) engine::Destroy(item->gameObject());
    items = {};
}

void View::Generate() {
    Reset();
    std::optional<std::vector<std::any>> data = GetData();
    if (!data) return;
    if (!itemPrefab) {
        engine::Log::Error(
            fmt::format("{0}: no item template to build {1} items from", name(), data->size()));
        return;
    }
    for (const std::any& element : *data) {
        engine::GameObject* copy = engine::Instantiate(itemPrefab.get(), parent.get());
        Item* item = copy->GetComponent<Item>();
        // Stops at the first copy, as the others would come from the same template.
        if (!item) {
            engine::Log::Error(
                fmt::format("{0}: the item template {1} has no Item", name(), itemPrefab->name()));
            engine::Destroy(copy);
            return;
        }
        // Filled before activation, so a copy of an inactive template becomes active with its data
        // in place.
        item->UpdateUI(this, element);
        copy->SetActive(true);
        items.emplace_back(item);
    }
}
