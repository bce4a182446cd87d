#pragma once
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/EventDispatcher.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "model/DailyRewards.h"
#include "model/GameResource.h"
#include "model/ModelAssets.h"
#include "model/QuestData.h"
#include "model/ThemeResource.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/storage/StorageTestUtil.h"

inline std::string TestData(const std::string& name) {
    return std::string(PRESIDIUM_TEST_DATA) + "/" + name;
}

// A preference store in a fresh folder and the fixture content: themes
// "alpha" (12 levels, areas 0-3, 4-7, 8-11), "beta" (8 levels, areas 0-5,
// 4-7) and "gamma" (3 levels), a 7-day calendar and three quests.
class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        IPlayerPrefs::Open(dir.path());
        engine::Resources::RegisterAsset<ThemeResource>(
            ThemeResource::RESOURCE, ModelAssets::LoadThemes(TestData("model_themes.json")));
        engine::Resources::RegisterAsset<GameResource>(
            GameResource::RESOURCE, ModelAssets::LoadGameResource(TestData("model_game_resource.json")));
        engine::Resources::RegisterAssetLoader<DailyRewards>(DailyRewards::RESOURCE, [] {
            return ModelAssets::LoadDailyRewards(TestData("model_daily_rewards.json"));
        });
        engine::Resources::RegisterAssetLoader<QuestList>(
            QuestList::RESOURCE, [] { return ModelAssets::LoadQuests(TestData("model_quests.json")); });
        engine::Random::InitState(7);
    }

    ThemeResource& themes() { return ThemeResource::Require(); }

    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
};

// Records every raise of the listed keys, in order, with its payload.
class EventLog {
  public:
    explicit EventLog(std::vector<EventKey> keys) : keys_(std::move(keys)) {
        for (EventKey key : keys_)
            EventDispatcher::Instance().AddListener(
                key, Id(key), EventDispatcher::PayloadCallback([this, key](const std::any& payload) {
                    raised.push_back(key);
                    payloads.push_back(payload);
                }));
    }
    ~EventLog() {
        for (EventKey key : keys_)
            EventDispatcher::Instance().RemoveListener(key, Id(key));
    }
    // The listeners capture this object's address and their ids are made from it, so a copy would
    // remove listeners that belong to the original.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    int Count(EventKey key) const {
        int n = 0;
        for (EventKey k : raised)
            n += k == key ? 1 : 0;
        return n;
    }

    // Runs parallel to payloads: entry i of both comes from the same raise.
    std::vector<EventKey> raised;
    std::vector<std::any> payloads;

  private:
    // Built from this object and the key, so the destructor can form the same id again, and two
    // logs on one key stay apart.
    EventDispatcher::ListenerId Id(EventKey key) const {
        return EventDispatcher::ListenerId::Tagged(this, static_cast<std::uintptr_t>(key));
    }
    std::vector<EventKey> keys_;
};
