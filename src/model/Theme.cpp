/*
 * Answers questions about one theme from its own lists of levels and areas and from the progress
 * saved under dataName. The saved area is found through SavedLevel, which parses the record again
 * only when the store, its revision or the key differs from the last read. Position and unlocking
 * are asked of the registry.
 */
#include "model/Theme.h"

#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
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
    return ReadSavedRecord<::GameData>(dataName);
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
    // Stays 0 when no record is saved, and that answer is cached too.
    int level = 0;
    try {
        if (auto saved = IPlayerPrefs::Get<::GameData>(dataName)) level = saved->ValueMax();
    } catch (const engine::JsonError& e) {
        // Damaged text is set aside as any read of it is; nothing is kept, so every read goes that way.
        QuarantineRecord(dataName, e.what());
        cache.store = 0;
        return 0;
    }
    cache = {store.Serial(), store.Revision(), dataName, level};
    return level;
}

bool Theme::Unlocked() const {
    // Throws when the registry is missing, where Index() gives -1.
    return ThemeResource::Require().ThemeUnlocked(*this);
}
