#pragma once

#include "platform/core/Object.h"
#include "ui/MonoFrame.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
} // namespace engine

// "WELCOME BACK!": the time the game was away and what the board earned
// meanwhile, paid (with the level-up popup's coin shower) only by collecting.
// Closed without collecting, the amount waits for the next start.
class AwayPopup : public engine::Copyable<AwayPopup, MonoFrame> {
  public:
    static constexpr float MoneyEffectLifetime = 5.0f;

    AwayPopup() = default;
    AwayPopup(const AwayPopup&) = default;

    // "2 h 14 min".
    engine::Ref<engine::ui::Text> away;
    engine::Ref<engine::ui::Text> amount;
    // Where the coins fly to; the HUD's coin counter when not set.
    engine::Ref<engine::Transform> targetCoin;

    // Pays what waits, sends the coins flying and closes. Once per popup.
    void Collect();

  protected:
    void Start() override;
};
