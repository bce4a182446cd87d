#pragma once
#include <functional>
#include <memory>
#include <string>

#include "model/QuestName.h"

// One reward of a quest tier. The meaning of Index and Key belongs to the
// reward kind; GetReward grants it `multi` times.
class RewardInfo {
  public:
    virtual ~RewardInfo() = default;

    ::RewardType RewardType = ::RewardType::Default;
    int Index = 0;
    std::string Key;

    virtual void GetReward(int multi) = 0;

    // Makes the reward object for a kind when quests are loaded. Reward kinds
    // are added by the code that grants them; until one is set for a kind, its
    // rewards are loaded as placeholders that grant nothing and say so.
    using Factory = std::function<std::shared_ptr<RewardInfo>(::RewardType)>;
    static void SetFactory(Factory factory);
    static std::shared_ptr<RewardInfo> Create(::RewardType type);
};
