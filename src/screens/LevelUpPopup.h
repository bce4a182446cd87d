#pragma once
#include <memory>

#include "foundation/SecuredDouble.h"
#include "platform/core/Object.h"
#include "ui/MonoFrame.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
} // namespace engine
class GameData;

// Shown each time the player level rises: the new level and its coin bonus,
// granted (with coins flying to the counter) only by collecting.
class LevelUpPopup : public engine::Copyable<LevelUpPopup, MonoFrame> {
  public:
    static constexpr float MoneyEffectLifetime = 5.0f;

    LevelUpPopup() = default;
    LevelUpPopup(const LevelUpPopup&) = default;

    // "LEVEL " and the new level plus 1.
    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::ui::Text> bonus;
    // Where the coins fly to; the HUD's coin target when not set.
    engine::Ref<engine::Transform> targetCoin;

    // Grants the bonus, sends the coins flying and closes. Once per popup.
    void Collect();

  protected:
    void Start() override;

  private:
    std::shared_ptr<::GameData> GameData() const;
    SecuredDouble Bonus() const;
    engine::Transform* CoinTarget();
};
