#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/DailyReward.h"
#include "model/DateTime.h"

// The daily reward calendar: reward i can be claimed on day i, day d beginning
// d * 24 hours after the stored first-day moment; a new cycle starts once the
// last day is reached.
class DailyRewards {
  public:
    static inline const std::string FIRST_DAY = "FIRST_DAY";
    static inline const std::string FMT = "O";
    static inline const std::string RESOURCE = "DailyRewards";

    // The calendar, loaded and initialised at its first use; null (and tried
    // again at the next access) while the asset is missing.
    static std::shared_ptr<DailyRewards> Instance();

    // The device clock behind Now(); tests set their own. An empty function restores the device clock.
    static void SetClock(std::function<DateTime()> clock);

    std::vector<std::shared_ptr<DailyReward>> dailyRewards;

    int RewardCount() const { return static_cast<int>(dailyRewards.size()); }
    static DateTime Now();
    // The stored first day, or Now() while none is stored. A start that cannot
    // be read (empty text, a number, another form) or lies more than a day
    // ahead of Now() is logged and a new cycle starts from now.
    DateTime FirstDay() const;
    // Index of the current day (whole 24-hour spans since the first day, truncated toward zero).
    int DayOffset() const;
    // Time until the next day begins.
    Ticks TimeOffset() const;

    void Initialize();
    // Forgets the first day and every claimed flag.
    void Reset() const;

  private:
    void SetFirstDay(DateTime moment) const;
    bool initialized_ = false;
};
