#pragma once
#include <any>
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "ui/Item.h"
#include "ui/View.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
class DailyReward;

// One day of the reward calendar: its day number (from 1), tinted in the
// theme's accent colour while it can be claimed today. Its button claims it; a
// claimed coin reward is paid into the running game with a shower of coins to
// the counter.
class DailyRewardItem : public engine::Copyable<DailyRewardItem, Item> {
  public:
    // The reward's day number.
    engine::Ref<engine::ui::Text> text;
    // Tinted `activeColor` while the reward can be claimed, `normalColor` otherwise.
    engine::Ref<engine::ui::Image> image;
    // Today's tint when the current theme names no accent colour of its own.
    engine::Color activeColor = engine::Color::Hex(0xFFD45C);
    engine::Color normalColor = engine::Color::white();
    // Optional dressing: the reward's picture, its coin amount, and a mark
    // shown once it has been claimed.
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> amount;
    engine::Ref<engine::GameObject> claimed;

    // `data` is the entry's reward (a std::shared_ptr<DailyReward>); anything else throws std::bad_any_cast.
    void UpdateUI(View* view, const std::any& data) override;
    // Bound to the entry's button: claims the reward when it is active and redraws.
    void Get();

    const std::shared_ptr<DailyReward>& Reward() const { return dailyReward; }
    // Today's tint: the current theme's accent colour, else `activeColor`.
    engine::Color TodayColor() const;

  private:
    void UpdateUI();

    std::shared_ptr<DailyReward> dailyReward;
};
