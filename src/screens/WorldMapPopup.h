#pragma once
#include "platform/core/Object.h"
#include "platform/core/Transient.h"
#include "ui/MonoFrame.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
} // namespace engine

// The world map: every theme as an area of the world, in the order of the
// theme list (its MapView and MapItems). It is also the way into the game on
// a first start: while no board is running it shows a line asking for a
// nation instead of its close button, and a close all the same brings it back.
class WorldMapPopup : public engine::Copyable<WorldMapPopup, MonoFrame> {
  public:
    static constexpr const char* FirstStartText = "Choose a nation to begin";

    WorldMapPopup() = default;
    // A copy is a new map that nobody has closed.
    WorldMapPopup(const WorldMapPopup&) = default;

    // Editor fields (each may be absent).
    // The line shown while no nation has been chosen.
    engine::Ref<engine::GameObject> firstStartLine;
    engine::Ref<engine::GameObject> closeButton;
    // The list of nations: its top moves down by `firstStartInset` under the line.
    engine::Ref<engine::ui::RectTransform> entries;
    float firstStartInset = 0.0f;

    void OnCloseButtonClicked() override;
    // The animated close on the way into a theme: the map does not come back.
    void CloseForEntry();
    void Dismiss() override;

  protected:
    void OnEnable() override;

  private:
    engine::Transient<bool> enteringTheme_;
    engine::Transient<bool> closedByPlayer_;
    engine::Transient<bool> insetApplied_;
};
