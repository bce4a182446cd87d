#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/PrefsStore.h"

namespace engine {

// Copies of the preference store kept in `backups/` inside the data folder,
// and the checks a copy (or any file offered as one) must pass before its
// entries may replace the store's.
//
// A backup is a whole SQLite database made with SQLite's online backup API
// from the committed store, while the game holds it open, then turned into a
// self-contained file (no log beside it). Names are
// `prefs-YYYYMMDD-HHMMSS.sqlite3` in UTC (with `-2`, `-3` ... when a second
// has more than one), so that their order is their age.
namespace backups {

inline constexpr const char* kFolder = "backups";
inline constexpr std::size_t kKept = 5;

struct Backup {
    std::string name;
    std::filesystem::path path;
    std::uintmax_t bytes = 0;
    // When it was made, read from its name.
    std::chrono::system_clock::time_point made;
};

using Entries = std::vector<std::pair<std::string, PrefValue>>;

std::filesystem::path Folder(const std::filesystem::path& dataDir);

// Whether `name` is a backup's file name as Write() makes them: one plain
// name, nothing that leads out of the folder.
bool IsBackupName(std::string_view name);

// The backups in the data folder, oldest first; files of other names are left out.
std::vector<Backup> List(const std::filesystem::path& dataDir);

// Makes a backup of the committed store file `storeFile` in the data folder's
// backups, named after `now`, and removes the oldest beyond kKept. Returns the
// new backup. Throws StoreError when the copy cannot be made; nothing of it
// is left behind then, and the backups made before stay as they were.
Backup Write(const std::filesystem::path& dataDir, const std::filesystem::path& storeFile,
             std::chrono::system_clock::time_point now);

// The entries of the store file `file`, read without changing it, after
// checking that it is a whole SQLite database holding a preference table.
// Throws StoreError naming the fault otherwise.
Entries ReadChecked(const std::filesystem::path& file);

// Replaces every entry of `store` by `entries` and saves, in one transaction.
void ReplaceAll(PrefsStore& store, const Entries& entries);

} // namespace backups
} // namespace engine
