#pragma once
#include "platform/core/Component.h"

// Balances the canvas scaler on its object between matching the screen's
// width (narrow phones) and its height (tablets), so the interface keeps its
// proportions from tall phones to 3:4 tablets. It balances again whenever the
// screen changes shape (a window resized on the desktop): a balance kept from
// another shape lets popups reach past the screen's edges.
class ReScaleCanvas : public engine::Copyable<ReScaleCanvas> {
  public:
    // Aspects (width / height) at and below which the width is matched, and at
    // and above which the height is.
    float ratioMin = 0.45f;
    float ratioMax = 0.75f;

    // Sets the scaler's match for the current screen.
    void ReScale();
    // The match for a screen of this aspect.
    float MatchFor(float aspect) const;

  protected:
    void Start() override { ReScale(); }
    void Update() override;

  private:
    int width_ = 0;
    int height_ = 0;
};
