#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "ui/MonoFrame.h"

class PlayerStatistics;
class ThemeResource;

// "STATISTICS", opened from the settings: one row per figure of the player's
// statistics, filled when it opens.
class StatisticsPopup : public engine::Copyable<StatisticsPopup, MonoFrame> {
  public:
    // The rows' captions, top to bottom; `values` holds their value labels in the same order.
    static const std::vector<std::string>& Captions();
    std::vector<engine::Ref<engine::ui::Text>> values;

    // The value texts of the rows for `stats`, in the order of Captions().
    static std::vector<std::string> Values(const PlayerStatistics& stats, const ThemeResource* themes);

  protected:
    void Start() override;
};
