#pragma once
#include "ui/MonoFrame.h"

// The world map: every theme as an area of the world, in the order of the
// theme list (its MapView and MapItems). It is also the way into the game on
// a first start, so while no board is running, closing it brings it back.
class WorldMapPopup : public engine::Copyable<WorldMapPopup, MonoFrame> {
  public:
    WorldMapPopup() = default;
    // A copy is a new map that nobody has closed.
    WorldMapPopup(const WorldMapPopup& other) : engine::Copyable<WorldMapPopup, MonoFrame>(other) {}

    void OnCloseButtonClicked() override;
    // The animated close on the way into a theme: the map does not come back.
    void CloseForEntry();
    void Dismiss() override;

  private:
    bool enteringTheme_ = false;
    bool closedByPlayer_ = false;
};
