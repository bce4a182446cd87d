#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/IPlayerPrefs.h"
#include "model/RecordCheck.h"

// Sets damaged saved text aside: logs an error naming the key, and copies the
// text to `corrupt-<key>-<UTC time>.json` beside the store (once per distinct
// text), so that the game can go on with a fresh record without losing it.
// Returns the path of the copy, empty when none was written.
std::string QuarantineRecord(const std::string& key, const std::string& fault);

// Reports what CheckRecord repaired in the record read under `key`: one
// warning per repair, naming the key and the field, and a copy of the text as
// read in `repaired-<key>-<UTC time>.json` beside the store (once per distinct
// text). Returns the path of the copy, empty when none was written.
std::string ReportRepairs(const std::string& key, const std::vector<RecordRepair>& repairs);

// The record saved under `key`; null when none is saved or when its text is
// damaged (which is then set aside by QuarantineRecord).
template <class T> std::shared_ptr<T> ReadSavedRecord(const std::string& key) {
    try {
        return IPlayerPrefs::Get<T>(key);
    } catch (const engine::JsonError& e) {
        QuarantineRecord(key, e.what());
        return nullptr;
    }
}
