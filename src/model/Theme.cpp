#include "model/Theme.h"

#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
#include "model/RecordCheck.h"
#include "model/SavedRecords.h"
#include "model/ThemeResource.h"
#include "platform/storage/PrefsStore.h"

int Theme::Index() const {
    auto registry = ThemeResource::Instance();
    return registry ? registry->GetIndex(this) : -1;
}

std::shared_ptr<::BackgroundData> Theme::GetBackgroundData(int level) const {
    for (const auto& area : backgroundDatas)
        if (area->Matches(level)) return area;
    return nullptr;
}

std::shared_ptr<::SquareExpression> Theme::SquareExpression(int index) const {
    const int count = static_cast<int>(sprites.size());
    // With 5 levels, 9 becomes 4 and -2 becomes 0; an empty list ends at -1 and gives null.
    if (index > count - 1) index = count - 1;
    if (index < 0) index = count > 0 ? 0 : -1;
    if (index < 0) return nullptr;
    return sprites[static_cast<std::size_t>(index)];
}

std::shared_ptr<::GameData> Theme::GameData() const {
    auto record = ReadSavedRecord<::GameData>(dataName);
    if (!record) return nullptr;
    const auto repairs = CheckRecord(*record, static_cast<int>(sprites.size()));
    if (repairs.empty()) return record;
    // Once the text as read is copied aside, the store holds the repaired record,
    // so that the next read (this run or the next) finds nothing to repair. A
    // text that could not be copied stays until the game saves this theme.
    const bool kept = !ReportRepairs(dataName, repairs).empty();
    if (kept || IPlayerPrefs::Store().DataDir().empty()) SetGameData(*record);
    return record;
}

void Theme::SetGameData(const ::GameData& data) const {
    IPlayerPrefs::Set(dataName, data);
}

std::shared_ptr<::BackgroundData> Theme::BackgroundData() const {
    if (backgroundDatas.empty()) return nullptr;
    return GetBackgroundData(SavedLevel());
}

int Theme::SavedLevel() const {
    const engine::PrefsStore& store = IPlayerPrefs::Store();
    SavedLevelCache& cache = savedLevel_;
    if (cache.store == store.Serial() && cache.revision == store.Revision() && cache.key == dataName)
        return cache.level;
    // Damaged text reads as none and a repaired record as repaired, as any read of it does.
    const auto saved = GameData();
    const int level = saved ? saved->ValueMax() : 0;
    cache = {store.Serial(), store.Revision(), dataName, level};
    return level;
}

bool Theme::Unlocked() const {
    // Throws when the registry is missing, where Index() gives -1.
    return ThemeResource::Require().ThemeUnlocked(*this);
}
