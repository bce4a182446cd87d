#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/QuestName.h"
#include "model/QuestProgress.h"
#include "model/RewardInfo.h"

// One tier of a quest: the total progress it needs and its rewards.
class QuestInfo {
  public:
    std::string Description;
    int Needed = 0;
    std::vector<std::shared_ptr<::RewardInfo>> RewardInfo;

    // Grants every reward of the tier, in order, `multi` times.
    void GetReward(int multi) const;
};

// A quest: a counter with a ladder of tiers. Its state lives only in the
// preference store under Key(), read and written on every access.
class QuestData {
  public:
    virtual ~QuestData() = default;

    std::string Icon;
    QuestName Name = QuestName::New_Adventure_Begins;
    // True: reports add up; false: the highest report is kept.
    bool IsAdd = false;
    std::vector<QuestInfo> Info;
    // Called after every accepted report.
    std::function<void()> OnProgressChanged;

    // "Achievement_" followed by the name.
    std::string Key() const;
    // The stored state; stored with progress 0 at tier 1 when there is none
    // (damaged text is set aside first, see SavedRecords.h).
    ::QuestProgress QuestProgress() const;
    int Progress() const { return QuestProgress().Progress; }
    int Level() const { return QuestProgress().Level; }
    bool Done() const { return Level() > static_cast<int>(Info.size()); }
    // Throws std::out_of_range when Done (callers check Done first).
    bool CanClaim() const;

    void AddProgress(int number);
    void ResetProgress();
    void UpLevel();
    // Grants the current tier's rewards; changes no state. Throws std::out_of_range when Done.
    void GetReward(int multi) const;
    virtual void UpdateProgress() {}

  private:
    void SetProgress(int value);
    void SetLevel(int value);
};

// Every authored quest, loaded by the resource name "Quests".
class QuestList {
  public:
    static inline const std::string RESOURCE = "Quests";
    static std::shared_ptr<QuestList> Instance();

    std::vector<std::shared_ptr<QuestData>> quests;
};
