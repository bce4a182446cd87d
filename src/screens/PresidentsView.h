#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

class PresidentItem;
class Theme;

// One section of the album: a card per piece level of its theme, copied from
// one card template under `parent`.
class PresidentsView : public engine::Copyable<PresidentsView> {
  public:
    PresidentsView() = default;
    // A copy shows the same theme but owns no cards yet.
    PresidentsView(const PresidentsView&) = default;

    // One card; carries a PresidentItem.
    engine::Ref<engine::GameObject> itemPrefab;
    // Where the cards are created.
    engine::Ref<engine::Transform> parent;

    // The theme this section shows.
    std::shared_ptr<::Theme> theme;

    // Shows `theme`: stores it and builds its cards.
    void Set(std::shared_ptr<::Theme> theme);
    // Rebuilds the cards, level 0 first; none without a theme.
    virtual void Generate();
    // Destroys every card (at the end of the frame) and forgets them.
    virtual void Reset();

    const std::vector<engine::Ref<PresidentItem>>& Items() const { return items; }

  protected:
    engine::Transient<std::vector<engine::Ref<PresidentItem>>> items;
};
