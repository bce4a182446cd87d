#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

namespace engine {
class Renderer;
}
class IFrame;

// Reward effects draw over the interface, since they fly to the HUD. A popup
// must still cover them as it covers the board: while one covers the effect,
// the effect's renderers (its own and its children's) draw at `coveredOrder`,
// under the interface, where the popup and its dimmed backdrop hide them. The
// effect plays on unchanged, so its arrivals, and the rewards shown when they
// arrive, still come.
class CoveredByPopups : public engine::Copyable<CoveredByPopups> {
  public:
    enum class Cover {
        // Every open popup: effects of the board, which no popup can start.
        AnyPopup,
        // Only popups opened after the effect started: an effect a popup launches
        // (the level-up reward) stays over that popup while it closes.
        LaterPopups,
    };

    CoveredByPopups() = default;
    CoveredByPopups(const CoveredByPopups&) = default;

    Cover coveredBy = Cover::AnyPopup;
    // Over the board's pieces, plates and income labels, under the interface.
    int coveredOrder = 40;

    // Whether a popup covered the effect at the last check.
    bool Covered() const { return covered_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    bool PopupOnTop() const;
    void Apply(bool covered);

    struct Entry {
        engine::Ref<engine::Renderer> renderer;
        int order = 0;
    };
    // A copy finds its own renderers and popups when it is enabled.
    engine::Transient<std::vector<Entry>> renderers_;
    engine::Transient<std::vector<engine::Ref<IFrame>>> openBefore_;
    engine::Transient<bool> covered_;
};
