/*
 * Builds the cards of one album section anew for a theme. Set stores the theme, then Generate
 * clears the old cards and copies the template once per piece record, each copy filling itself
 * from this view. Without a theme or a template the section stays empty.
 */
#include "screens/PresidentsView.h"

#include <fmt/format.h>

#include "model/Theme.h"
#include "platform/core/Log.h"
#include "screens/PresidentItem.h"

void PresidentsView::Set(std::shared_ptr<::Theme> shown) {
    theme = std::move(shown);
    Generate();
}

void PresidentsView::Reset() {
    for (const engine::Ref<PresidentItem>& item : items)
        if (item) engine::Destroy(item->gameObject());
    items.Reset();
}

void PresidentsView::Generate() {
    Reset();
    if (!theme) return;
    if (!itemPrefab) {
        engine::Log::Error(fmt::format("{0}: no card template for the {1} presidents of {2}",
                                       gameObject()->name(), theme->sprites.size(), theme->name));
        return;
    }
    for (const auto& record : theme->sprites) {
        engine::GameObject* copy = engine::Instantiate(itemPrefab.get(), parent.get());
        auto* item = copy->GetComponent<PresidentItem>();
        if (!item) {
            engine::Log::Error(fmt::format("{0}: the card template {1} has no PresidentItem",
                                           gameObject()->name(), itemPrefab->name()));
            // Every card comes from the same template, so the rest would fail too: drop this copy
            // and stop.
            engine::Destroy(copy);
            return;
        }
        // The card takes its theme from this view, so `theme` must be set before this call.
        item->UpdateUI(this, record);
        copy->SetActive(true);
        items->emplace_back(item);
    }
}
