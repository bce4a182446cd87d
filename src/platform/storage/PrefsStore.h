#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

// The kind of an entry is SQLite's own type of its value.
enum class PrefKind { Integer, Real, Text };
using PrefValue = std::variant<std::int64_t, double, std::string>;

PrefKind KindOf(const PrefValue& value);

// The preference store: one SQLite file `prefs.sqlite3` in the data folder,
// table `prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID`, WAL journal.
//
// Every entry lives in memory; sets and deletes are visible at once and are
// remembered as pending until Save() writes them all in one transaction.
// The transaction is the only thing that reaches the disk, so a crash at any
// moment leaves the file as it was after the last committed Save().
//
// Commits do not wait for the disk (WAL, synchronous=NORMAL); the occasional
// checkpoint that copies the log into the file and syncs it runs on a
// background thread with its own connection (started by the first save that
// finds the log long), so no Save() waits for it.
//
// One process holds a store at a time: Open() takes an exclusive lock on the
// store file itself and refuses when another process has it, by whatever
// folder, link or name it reached the file.
//
// A normal close folds the log into the file, so that the file alone holds
// every commit.
class PrefsStore {
  public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // $XDG_DATA_HOME/presidium, else ~/.local/share/presidium.
    static std::filesystem::path DefaultDataDir();

    // Opens (creating when missing) the store in `dataDir`, which is created
    // too. Throws StoreError with a message fit for the player when the folder
    // cannot be used, is held by another process or holds a damaged file.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);
    // A store without a file (tests and tools); Save() only clears the pending set.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    // Folds the log into the file, then releases the file and the lock.
    // Pending changes are not written: call Save().
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // The entry under `key`, or null. The pointer is valid until the next change.
    const PrefValue* Find(std::string_view key) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    void Set(std::string_view key, PrefValue value);
    void Delete(std::string_view key);
    void DeleteAll();

    // Writes every pending set and delete in one transaction. On failure the
    // transaction is rolled back (the file keeps what the last Save() wrote),
    // the changes stay pending in memory and StoreError is thrown.
    void Save();
    bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }

    // Which store this is (unique in the process) and how many sets and
    // deletes it has seen: a reader may keep what it derived from an entry
    // while both stay the same.
    std::uint64_t Serial() const { return serial_; }
    std::uint64_t Revision() const { return revision_; }

    std::size_t Count() const { return entries_.size(); }
    std::vector<std::string> Keys() const;
    // Empty for a store in memory.
    const std::filesystem::path& DataDir() const { return dataDir_; }
    std::filesystem::path FilePath() const;

  private:
    PrefsStore();
    void OpenFile();
    void LoadEntries();
    void Prepare(sqlite3_stmt*& stmt, const char* sql);
    void Step(sqlite3_stmt* stmt, const char* what);
    void Close() noexcept;
    [[noreturn]] void Fail(const std::string& what, int code) const;

    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void StartCheckpointer();

    std::filesystem::path dataDir_;
    int lockFd_ = -1;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* load_ = nullptr; // prepared by OpenFile, run once by LoadEntries
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    std::map<std::string, PrefValue, std::less<>> entries_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    bool wantCheckpointer_ = false;
    std::uint64_t serial_;
    std::uint64_t revision_ = 0;
};

} // namespace engine
