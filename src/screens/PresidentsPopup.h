#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"
#include "ui/MonoFrame.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
} // namespace engine::ui
class PresidentsView;

// The presidents album: for every theme the player has played, in the
// registry's order, a heading "<theme name> Empire" and a section of cards.
// It is rebuilt from the saved records each time it opens, scrolls to the
// newest president of the last section, and on closing remembers the running
// board's highest level so that the cards up to it are no longer new.
class PresidentsPopup : public engine::Copyable<PresidentsPopup, MonoFrame> {
  public:
    static constexpr float ScrollDelay = 0.2f;
    static constexpr float ScrollSpeed = 2.0f;

    PresidentsPopup() = default;
    PresidentsPopup(const PresidentsPopup&) = default;

    // A section heading; carries a text label.
    engine::Ref<engine::GameObject> title;
    // A section list; carries a PresidentsView.
    engine::Ref<engine::GameObject> listPrefab;
    // The scroll content: headings and lists are created here in order.
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::ui::ScrollRect> scrollRect;

    void OnCloseButtonClicked() override;

    // The last section built (the last played theme's), or null.
    PresidentsView* LastView() const;

  protected:
    void Start() override;

  private:
    engine::Routine ScrollTo(engine::Ref<engine::ui::RectTransform> rectTransform);

    engine::Transient<engine::Ref<PresidentsView>> presidentsView;
};
