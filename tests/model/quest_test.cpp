/*
 * Follows a quest from its first stored record through reports, claims and level-ups to done and
 * reset. Quests come from the shared QuestList, and their progress and level live as JSON in the
 * player prefs under a key made from the quest's name. AddProgress raises the progress, CanClaim
 * compares it with the current tier, GetReward pays that tier out and UpLevel moves to the next,
 * so a claim runs through those calls in that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/ModelTestUtil.h"
#include "model/QuestData.h"
#include "platform/core/Log.h"

namespace {

using testing::HasSubstr;

class QuestTest : public ModelTest {
  protected:
    std::shared_ptr<QuestData> Quest(QuestName name) {
        for (const auto& q : QuestList::Instance()->quests)
            if (q->Name == name) return q;
        return nullptr;
    }
};

// Counts the grants it receives.
class CountingReward : public RewardInfo {
  public:
    // Static because the factory builds these objects while the quest list loads, out of the
    // test's reach. It outlives a test, so it is cleared before use.
    static inline std::vector<std::string> granted;
    void GetReward(int multi) override { granted.push_back(Key + "x" + std::to_string(multi)); }
};

TEST_F(QuestTest, FirstAccessStoresTheStartingRecord) {
    auto greed = Quest(QuestName::Greed_Is_Good);
    ASSERT_NE(greed, nullptr);
    EXPECT_EQ(greed->Key(), "Achievement_Greed_Is_Good");
    // Must come before Level() below: finding the quest and asking its key write nothing, and the
    // first read of its state creates the record.
    EXPECT_FALSE(IPlayerPrefs::HasKey("Achievement_Greed_Is_Good"));
    EXPECT_EQ(greed->Level(), 1);
    EXPECT_EQ(IPlayerPrefs::GetString("Achievement_Greed_Is_Good"), R"({"Progress":0,"Level":1})");
}

TEST_F(QuestTest, KeysSpellTheNameOrTheNumber) {
    QuestData q;
    q.Name = QuestName::HERO_UgradeSkill_1;
    EXPECT_EQ(q.Key(), "Achievement_HERO_UgradeSkill_1");
    q.Name = QuestName::COMBAT_TEMP;
    EXPECT_EQ(q.Key(), "Achievement_COMBAT_TEMP");
    q.Name = static_cast<QuestName>(50);
    EXPECT_EQ(q.Key(), "Achievement_50");
    EXPECT_EQ(ParseQuestName("Total_Domination"), QuestName::Total_Domination);
    EXPECT_EQ(ParseQuestName("total_domination"), std::nullopt);
}

TEST_F(QuestTest, ReportsAddUpOrKeepTheHighest) {
    struct Case {
        bool isAdd;
        std::vector<int> reports;
        int progress;
    };
    for (const Case& c : {Case{true, {3, 4}, 7}, Case{false, {3, 7, 5}, 7}}) {
        QuestData q;
        // The cases use different names because both share one store; under one name the second
        // would start from the first's stored 7.
        q.Name = c.isAdd ? QuestName::Barbarian : QuestName::Boss_Rush;
        q.IsAdd = c.isAdd;
        // Without a tier the quest would count as done and ignore the reports.
        q.Info.push_back(QuestInfo{"t", 100, {}});
        int calls = 0;
        q.OnProgressChanged = [&] { ++calls; };
        for (int r : c.reports)
            q.AddProgress(r);
        EXPECT_EQ(q.Progress(), c.progress);
        // Called for every report, also one that changed nothing.
        EXPECT_EQ(calls, static_cast<int>(c.reports.size()));
    }
}

TEST_F(QuestTest, TiersClaimOnTotalProgressUntilDone) {
    RewardInfo::SetFactory([](RewardType) { return std::make_shared<CountingReward>(); });
    // Unloading makes the next look-up load the list again, now with the counting factory in place
    // to build its rewards.
    engine::Resources::UnloadAsset(QuestList::RESOURCE);
    CountingReward::granted.clear();
    auto greed = Quest(QuestName::Greed_Is_Good); // tiers needing 10 and 30
    RewardInfo::SetFactory({});

    greed->AddProgress(12);
    EXPECT_TRUE(greed->CanClaim());
    greed->GetReward(2);
    EXPECT_EQ(CountingReward::granted, (std::vector<std::string>{"coinx2"}));
    greed->UpLevel();
    EXPECT_EQ(greed->Level(), 2);
    EXPECT_EQ(greed->Progress(), 12);
    EXPECT_FALSE(greed->CanClaim());
    // Progress is a running total that UpLevel leaves alone: 12 falls short of 30, and 18 more
    // reaches it exactly, which is enough.
    greed->AddProgress(18);
    EXPECT_TRUE(greed->CanClaim());
    greed->GetReward(1);
    EXPECT_EQ(CountingReward::granted, (std::vector<std::string>{"coinx2", "boxx1", "cardx1"}));
    greed->UpLevel();
    EXPECT_TRUE(greed->Done());
    // Past the last tier there is nothing to compare with, so callers must check Done before
    // CanClaim.
    EXPECT_THROW(greed->CanClaim(), std::out_of_range);

    int calls = 0;
    greed->OnProgressChanged = [&] { ++calls; };
    greed->AddProgress(5);
    EXPECT_EQ(greed->Progress(), 30);
    EXPECT_EQ(calls, 0);

    greed->ResetProgress();
    EXPECT_FALSE(greed->Done());
    EXPECT_EQ(greed->Level(), 1);
    EXPECT_EQ(greed->Progress(), 0);
    greed->AddProgress(10);
    EXPECT_TRUE(greed->CanClaim());
}

TEST_F(QuestTest, QuestWithoutTiersIsDoneFromTheStart) {
    auto empty = Quest(QuestName::COMBAT_TEMP);
    EXPECT_TRUE(empty->Done());
    empty->AddProgress(3);
    EXPECT_EQ(empty->Progress(), 0);
}

TEST_F(QuestTest, PlaceholderRewardsSayTheyGrantNothing) {
    auto greed = Quest(QuestName::Greed_Is_Good);
    engine::LogCapture log;
    greed->GetReward(1);
    EXPECT_TRUE(log.Contains("No reward kind grants Currency rewards (\"coin\")", engine::LogLevel::Warning));
}

TEST_F(QuestTest, DamagedRecordIsSetAsideAndRestarted) {
    IPlayerPrefs::SetString("Achievement_High_Score", "{Progress:4}");
    engine::LogCapture log;
    auto score = Quest(QuestName::High_Score);
    EXPECT_EQ(score->Progress(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log.Entries()[0].message, HasSubstr("\"Achievement_High_Score\" is damaged"));
    // The damaged text is replaced by a starting record at once; the copy counted below is what
    // remains of it.
    EXPECT_EQ(IPlayerPrefs::GetString("Achievement_High_Score"), R"({"Progress":0,"Level":1})");
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        copies += entry.path().filename().string().starts_with("corrupt-Achievement_High_Score-") ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

} // namespace
