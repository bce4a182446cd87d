/*
 * Copies the store's database file into a folder of time-stamped files, lists and prunes those
 * copies, and reads such a file back into a store. A backup's time lives in its name alone: Write
 * formats it in UTC and List parses it back to sort, so the two formats must stay in step. Write
 * copies to a partial file, syncs it, renames it, then removes the oldest backups beyond the
 * limit. For a restore, ReadChecked validates a file and returns its entries, which ReplaceAll
 * then commits. Keeping these apart means a bad file throws before the store is touched.
 */
#include "platform/storage/StoreBackup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>
#include <string_view>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fmt/format.h>

namespace engine::backups {
namespace fs = std::filesystem;

namespace {

// Writing and parsing share these two. Changing either makes existing backups unrecognised, so
// they would be neither listed nor pruned.
constexpr std::string_view kPrefix = "prefs-";
constexpr std::string_view kSuffix = ".sqlite3";
// In milliseconds: how long the copy waits for a lock on the source before it fails.
constexpr int kBusyWaitMs = 2000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects digits only and does not check for overflow; callers pass at most four digits.
int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// "YYYYMMDD-HHMMSS" with an optional "-N" of up to four digits, between the prefix and the suffix.
bool ParseStamp(std::string_view name, std::tm& tm) {
    // The length test comes first so that the subtraction below cannot wrap, and so that prefix
    // and suffix cannot overlap in a short name.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return false;
    std::string_view stamp = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // Fifteen characters are the date, the dash and the time. Anything longer must end in a count:
    // "-12" passes, while a bare "-" or "-12345" is refused.
    if (stamp.size() > 15) {
        const std::string_view count = stamp.substr(15);
        if (count.size() < 2 || count.size() > 5 || count[0] != '-' || !AllDigits(count.substr(1))) return false;
        stamp = stamp.substr(0, 15);
    }
    if (stamp.size() != 15 || stamp[8] != '-' || !AllDigits(stamp.substr(0, 8)) || !AllDigits(stamp.substr(9)))
        return false;
    tm = {};
    // std::tm counts years from 1900 and months from zero, so a month of "00" becomes -1 and fails
    // the range check below.
    tm.tm_year = Number(stamp.substr(0, 4)) - 1900;
    tm.tm_mon = Number(stamp.substr(4, 2)) - 1;
    tm.tm_mday = Number(stamp.substr(6, 2));
    tm.tm_hour = Number(stamp.substr(9, 2));
    tm.tm_min = Number(stamp.substr(11, 2));
    tm.tm_sec = Number(stamp.substr(13, 2));
    return tm.tm_mon >= 0 && tm.tm_mon < 12 && tm.tm_mday >= 1 && tm.tm_mday <= 31 && tm.tm_hour < 24 &&
           tm.tm_min < 60 && tm.tm_sec < 61;
}

// UTC keeps names in order when local clocks change, and List reverses it with timegm. Fractions
// of a second are dropped, so two backups can share a stamp; Write tells them apart with a count.
std::string Stamp(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// With a connection, the text is that connection's latest error, so call this before using it
// again. With null, it is the general text for the code.
[[noreturn]] void Fail(const std::string& what, sqlite3* db, int rc) {
    throw StoreError(fmt::format("{}: {}", what, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

// Flushes a written file to the disk, so that a rename after it never names a hole.
void SyncFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw StoreError(fmt::format("Cannot write the backup {}: {}", file.string(), std::strerror(errno)));
    const int rc = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (rc != 0) throw StoreError(fmt::format("Cannot write the backup {}: {}", file.string(), std::strerror(err)));
}

// Makes the rename itself last through a power cut. Failures are ignored, because the backup is
// already complete under its final name.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

fs::path Folder(const fs::path& dataDir) {
    return dataDir / kFolder;
}

bool IsBackupName(std::string_view name) {
    std::tm tm{};
    return ParseStamp(name, tm);
}

// Returns the oldest first, and an empty list when there is no folder. A read error ends the walk
// and keeps what was found so far.
std::vector<Backup> List(const fs::path& dataDir) {
    std::vector<Backup> out;
    std::error_code ec;
    const fs::path dir = Folder(dataDir);
    if (!fs::is_directory(dir, ec)) return out;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::tm tm{};
        if (!ParseStamp(name, tm)) continue;
        // Only plain files: a link of a backup's name could lead anywhere.
        std::error_code sec;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), sec))) continue;
        Backup b;
        b.name = name;
        b.path = it->path();
        b.bytes = fs::file_size(it->path(), sec);
        b.made = std::chrono::system_clock::from_time_t(timegm(&tm));
        out.push_back(std::move(b));
    }
    std::sort(out.begin(), out.end(), [](const Backup& a, const Backup& b) {
        // "-2" sorts after the plain name of the same second, "-10" after "-9".
        if (a.made != b.made) return a.made < b.made;
        // Plain text order would put "-10" before "-9", and "-2" before the plain name, since a
        // dash sorts before a dot.
        if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
        return a.name < b.name;
    });
    return out;
}

// Reads the store through a connection of its own, so changes still pending in a PrefsStore's
// memory are not in the copy. The time given decides the name, and with it the place in the
// pruning order.
Backup Write(const fs::path& dataDir, const fs::path& storeFile, std::chrono::system_clock::time_point now) {
    const fs::path dir = Folder(dataDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw StoreError(fmt::format("Cannot create the backup folder {}: {}", dir.string(), ec.message()));
    // What a copy cut short by a kill left behind.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leftover = it->path().filename().string();
        for (std::string_view tail : {".partial", ".partial-journal"})
            if (leftover.ends_with(tail) && IsBackupName(leftover.substr(0, leftover.size() - tail.size()))) {
                // A separate code, so that a failed removal does not end the loop, which tests the
                // other one.
                std::error_code rec;
                fs::remove(it->path(), rec);
            }
    }

    // A second's later backups count on from the last one of that second, so
    // that a name is never given again after older ones were removed.
    const std::string stamp = Stamp(now);
    const std::string base = fmt::format("{}{}", kPrefix, stamp);
    // Zero means no backup has this stamp, and the plain name counts as 1. With the plain name and
    // "-3" present, this reaches 3 and the new file gets "-4".
    int last = 0;
    for (const Backup& b : List(dataDir)) {
        if (!b.name.starts_with(base)) continue;
        const std::string_view rest = std::string_view(b.name).substr(base.size());
        if (rest == kSuffix)
            last = std::max(last, 1);
        else if (rest.size() > 1 && rest[0] == '-')
            last = std::max(last, Number(rest.substr(1, rest.size() - 1 - kSuffix.size())));
    }
    // ParseStamp accepts four digits at most, so a larger count would make a file that List cannot
    // see.
    if (last >= 9999) throw StoreError(fmt::format("Too many backups made at {} in {}", stamp, dir.string()));
    const std::string name = last == 0 ? base + std::string(kSuffix) : fmt::format("{}-{}{}", base, last + 1, kSuffix);
    const fs::path final = dir / name;
    // The extra ending fails ParseStamp, so List does not show an unfinished copy. Being in the
    // same folder lets the rename happen in one step.
    const fs::path partial = dir / (name + ".partial");

    try {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(storeFile.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        // Owned before the result is checked, because SQLite can hand back a connection that needs
        // closing even when the open fails.
        Db source(raw);
        if (rc != SQLITE_OK) Fail(fmt::format("Cannot read the store {} for a backup", storeFile.string()), raw, rc);
        sqlite3_busy_timeout(source.get(), kBusyWaitMs);

        fs::remove(partial, ec);
        raw = nullptr;
        rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
        Db target(raw);
        if (rc != SQLITE_OK) Fail(fmt::format("Cannot write the backup {}", partial.string()), raw, rc);
        sqlite3_backup* copy = sqlite3_backup_init(target.get(), "main", source.get(), "main");
        if (!copy) Fail(fmt::format("Cannot write the backup {}", partial.string()), target.get(), SQLITE_ERROR);
        // One step copies every page under one read of the source: a consistent picture of the last commit.
        rc = sqlite3_backup_step(copy, -1);
        // Called whatever the step returned, since it releases the copy. Only SQLITE_DONE means
        // that all pages were copied.
        const int finish = sqlite3_backup_finish(copy);
        if (rc != SQLITE_DONE) Fail(fmt::format("Cannot write the backup {}", partial.string()), nullptr, rc);
        if (finish != SQLITE_OK) Fail(fmt::format("Cannot write the backup {}", partial.string()), target.get(), finish);
        // The copy says WAL as the store does; a backup is one file that needs nothing beside it.
        rc = sqlite3_exec(target.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) Fail(fmt::format("Cannot write the backup {}", partial.string()), target.get(), rc);
        // Both connections close before the sync and rename, so SQLite has finished with the file
        // by then.
        target.reset();
        source.reset();
        SyncFile(partial);
        fs::rename(partial, final, ec);
        if (ec) throw StoreError(fmt::format("Cannot write the backup {}: {}", final.string(), ec.message()));
        SyncFolder(dir);
    } catch (...) {
        // The connections were closed as the exception left the try block. Removal errors are
        // ignored so that the first failure is the one reported.
        fs::remove(partial, ec);
        fs::remove(fs::path(partial.string() + "-journal"), ec);
        throw;
    }

    std::vector<Backup> all = List(dataDir);
    while (all.size() > kKept) {
        // The list is sorted by stamp, so a new backup at the front means the others are dated
        // later. Pruning stops there, even if more than the limit remain.
        if (all.front().name == name) break; // never the one just made (a clock set back)
        fs::remove(all.front().path, ec);
        // Dropped from the list even when the file could not be removed, so the loop always ends.
        all.erase(all.begin());
    }
    for (Backup& b : all)
        if (b.name == name) return b;
    throw StoreError(fmt::format("The backup {} went missing as it was made", final.string()));
}

// Gives all the entries or throws, never a part of them. A symbolic link is refused, even one that
// leads to a regular file.
Entries ReadChecked(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)))
        throw StoreError(fmt::format("{} is not a file", file.string()));
    sqlite3* raw = nullptr;
    // Read-only: the check changes nothing in the file.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) Fail(fmt::format("Cannot open {}", file.string()), raw, rc);
    sqlite3_extended_result_codes(db.get(), 1);

    // Receives "ok" or the first problem found. If no row arrives it stays empty, which also
    // counts as damaged.
    std::string check;
    rc = sqlite3_exec(
        db.get(), "PRAGMA quick_check(1)",
        [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &check, nullptr);
    if (rc != SQLITE_OK)
        throw StoreError(fmt::format("{} is not a whole Presidium store ({})", file.string(), sqlite3_errmsg(db.get())));
    if (check != "ok") throw StoreError(fmt::format("{} is damaged ({})", file.string(), check));

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(select);
        throw StoreError(
            fmt::format("{} is not a Presidium store ({})", file.string(), sqlite3_errmsg(db.get())));
    }
    Entries entries;
    // The file may hold a prefs table without the store's primary key, so duplicates are checked
    // here.
    std::set<std::string, std::less<>> keys;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
            sqlite3_finalize(select);
            throw StoreError(fmt::format("{} is not a Presidium store (a key that is not text)", file.string()));
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length comes from SQLite, so a key containing a zero byte is kept whole.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        if (!keys.insert(key).second) {
            sqlite3_finalize(select);
            throw StoreError(fmt::format("{} is not a Presidium store (the key \"{}\" twice)", file.string(), key));
        }
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER:
            entries.emplace_back(std::move(key), sqlite3_column_int64(select, 1));
            break;
        case SQLITE_FLOAT:
            entries.emplace_back(std::move(key), sqlite3_column_double(select, 1));
            break;
        // PrefValue has no blob kind, so a blob becomes a string of the same bytes. SQLite returns
        // null for an empty blob, hence the fallback.
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
            entries.emplace_back(std::move(key), std::string(bytes ? bytes : "",
                                                             static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        default:
            break; // NULL reads as absent, as in the store
        }
    }
    sqlite3_finalize(select);
    // Any other code means reading stopped midway, so the entries gathered so far are dropped.
    if (rc != SQLITE_DONE) throw StoreError(fmt::format("{} is damaged ({})", file.string(), sqlite3_errmsg(db.get())));
    return entries;
}

// Keys absent from the entries are gone afterwards. The clearing and the sets stay in memory until
// Save commits them in one transaction. If Save throws, the file keeps its last commit, but the
// store's memory already holds the new entries, still pending.
void ReplaceAll(PrefsStore& store, const Entries& entries) {
    store.DeleteAll();
    for (const auto& [key, value] : entries)
        store.Set(key, value);
    store.Save();
}

} // namespace engine::backups
