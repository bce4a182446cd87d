#pragma once
#include <memory>

#include "foundation/EventKey.h"
#include "foundation/SecuredDouble.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
class GameData;

// One of the three buttons that sell the running board's upgrades: it shows
// the upgrade's next level and price, whether the player can afford it, and
// buys it when tapped. Everything is read from the running record on each
// redraw; the variants say which upgrade.
class UpgradeButton : public engine::Behaviour {
  public:
    // "LEVEL " and the upgrade level plus 1.
    engine::Ref<engine::ui::Text> level;
    // The next purchase's price.
    engine::Ref<engine::ui::Text> cost;
    // The button face: `active` while the player has the price, else `disable`.
    engine::Ref<engine::ui::Image> iconButton;
    std::shared_ptr<engine::Sprite> active;
    std::shared_ptr<engine::Sprite> disable;

    // Bound to the tap. The base plays the upgrade sound and the upgrade
    // effect at the button; the variants buy first and call it on success.
    virtual void Upgrade();

    // The variant's stored level, price and level event.
    virtual int StoredLevel(const ::GameData& data) const = 0;
    virtual SecuredDouble Price(const ::GameData& data) const = 0;
    virtual EventKey LevelEvent() const = 0;

  protected:
    UpgradeButton() = default;
    UpgradeButton(const UpgradeButton&) = default;

    // The running board's record, or null.
    std::shared_ptr<::GameData> GameData() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Redraws the level and price labels.
    void OnLevelChanged();
    // Redraws the face by affordability (equal amounts can be paid).
    void OnCoinChanged();
    // What the start routine draws after one frame.
    virtual void FirstDraw();
    // Writes `event` with "level" = `storedLevel`, then sends the buffer.
    static void Report(const char* event, int storedLevel);

  private:
    engine::Routine StartRoutineBody();
};
