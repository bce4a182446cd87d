#pragma once
#include <string>

class DailyRewards;

// One day of the reward calendar. Its claimed flag is the integer under
// "DAILY_REWARD" + Index (1 = claimed in the current cycle).
class DailyReward {
  public:
    static inline const std::string DAILY_REWARD = "DAILY_REWARD";

    virtual ~DailyReward() = default;

    std::string id;
    // Picture id (the content code resolves it).
    std::string sprite;

    int Index() const { return index_; }
    bool GotReward() const;
    // Not claimed, and today is this reward's day.
    bool Active() const;

    virtual std::string Description() const { return description; }
    virtual void Initialize(DailyRewards* dailyRewards, int index);
    // Claims the reward when it is active; otherwise does nothing.
    virtual void Get();
    virtual void GetReward() = 0;
    void Reset();

    std::string description;

  private:
    std::string Key() const { return DAILY_REWARD + std::to_string(index_); }
    void SetGotReward(bool value);

    int index_ = 0;
    // The calendar that owns this reward.
    DailyRewards* dailyRewards_ = nullptr;
};

// A reward standing for an amount of coins.
class CoinDailyReward : public DailyReward {
  public:
    int coin = 0;
    void GetReward() override;
};
