/*
 * Keeps each quest's counter and tier in the preference store and pays out tier rewards. The
 * setters read the whole record, change one field and write it back, so the objects cache no
 * state. GetReward pays the tier that Level() names, so it must run before UpLevel.
 */
#include "model/QuestData.h"

#include <algorithm>
#include <climits>

#include "foundation/IPlayerPrefs.h"
#include "model/ModelAssets.h"
#include "model/SavedRecords.h"
#include "platform/core/Resources.h"

void QuestInfo::GetReward(int multi) const {
    for (const auto& reward : RewardInfo)
        reward->GetReward(multi);
}

std::string QuestData::Key() const {
    return "Achievement_" + QuestNameText(Name);
}

::QuestProgress QuestData::QuestProgress() const {
    if (auto stored = ReadSavedRecord<::QuestProgress>(Key())) return *stored;
    ::QuestProgress fresh;
    IPlayerPrefs::Set(Key(), fresh);
    return fresh;
}

bool QuestData::CanClaim() const {
    const auto state = QuestProgress();
    // Levels start at 1, so level 1 reads Info[0].
    return state.Progress >= Info.at(static_cast<std::size_t>(state.Level - 1)).Needed;
}

void QuestData::SetProgress(int value) {
    auto state = QuestProgress();
    state.Progress = value;
    IPlayerPrefs::Set(Key(), state);
}

void QuestData::SetLevel(int value) {
    auto state = QuestProgress();
    state.Level = value;
    IPlayerPrefs::Set(Key(), state);
}

void QuestData::AddProgress(int number) {
    if (Done()) return;
    // With 7 stored, a report of 5 makes 12 when IsAdd is set; otherwise 7 stays.
    if (IsAdd)
        // Saturating: a counter near the top must not wrap to a negative total.
        SetProgress(static_cast<int>(
            std::clamp<long long>(static_cast<long long>(Progress()) + number, INT_MIN, INT_MAX)));
    else if (Progress() < number)
        SetProgress(number);
    // Also runs when a lower report left the stored value unchanged.
    if (OnProgressChanged) OnProgressChanged();
}

void QuestData::ResetProgress() {
    SetLevel(1);
    SetProgress(0);
}

void QuestData::UpLevel() {
    SetLevel(Level() + 1);
}

void QuestData::GetReward(int multi) const {
    Info.at(static_cast<std::size_t>(Level() - 1)).GetReward(multi);
}

std::shared_ptr<QuestList> QuestList::Instance() {
    ModelAssets::EnsureRegistered();
    return engine::Resources::LoadAsset<QuestList>(RESOURCE);
}
