/*
 * Creates quest rewards through a replaceable factory held in the current GameServices, falling
 * back to a placeholder that only logs a warning when granted.
 */
#include "model/RewardInfo.h"

#include "foundation/GameServices.h"
#include "platform/core/Log.h"

namespace {

class UngrantedReward final : public RewardInfo {
  public:
    void GetReward(int) override {
        engine::Log::Warning("No reward kind grants " + RewardTypeText(RewardType) + " rewards (\"" + Key +
                             "\")");
    }
};

struct RunFactory {
    RewardInfo::Factory make;
};
RewardInfo::Factory& CurrentFactory() {
    return GameServices::Current().Get<RunFactory>().make;
}

} // namespace

void RewardInfo::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

std::shared_ptr<RewardInfo> RewardInfo::Create(::RewardType type) {
    std::shared_ptr<RewardInfo> reward;
    // An empty std::function throws when called, hence the test; a null result also leads to the
    // placeholder.
    if (CurrentFactory()) reward = CurrentFactory()(type);
    if (!reward) reward = std::make_shared<UngrantedReward>();
    reward->RewardType = type;
    return reward;
}
