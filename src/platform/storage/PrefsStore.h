#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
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

// What a commit that does not wait came to (PrefsStore::TrySave).
enum class SaveOutcome {
    Saved,  // committed to the file (or nothing was pending)
    Busy,   // another connection held the write lock: nothing written, retry later
    Full,   // the disk (or a size limit) refused the write: nothing written, retry later
    Failed, // any other refusal: nothing written
};

// The kind of an entry is SQLite's own type of its value.
enum class PrefKind { Integer, Real, Text };
using PrefValue = std::variant<std::int64_t, double, std::string>;

PrefKind KindOf(const PrefValue& value);

// The preference store: one SQLite file `prefs.sqlite3` in the data folder,
// table `prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID`, WAL journal.
//
// Two levels of "saved":
// - Set() / Delete() write to the store's memory: visible to every later read at
//   once, remembered as pending, not yet on disk.
// - Save() / TrySave() commit every pending change in one transaction: from the
//   moment it returns the changes survive a kill (a power cut may still drop the
//   last commits, never half of one). The file keeps the last committed state.
//
// Commits do not wait for the disk (WAL, synchronous=NORMAL); the occasional
// checkpoint that copies the log into the file and syncs it runs on a
// background thread with its own connection (started by the first save that
// finds the log long), so no Save() waits for it.
//
// One process holds a store at a time: Open() takes an exclusive lock on the
// store file itself and refuses when another process has it, by whatever
// folder, link or name it reached the file (OpenReadOnly() takes a shared one).
// A file either refuses is left as it is, with its log.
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
    // Opens the store in `dataDir` to read it only (an export): nothing is
    // created or written, so a folder on a read-only disk can be read. It takes
    // a shared lock, so a running game still refuses it (and is refused while
    // it is open). Save() on it throws. Throws StoreError as Open() does, and
    // when there is no store file.
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::filesystem::path& dataDir);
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

    // Writes every pending set and delete in one transaction, waiting up to two
    // seconds for a lock another connection holds. On failure the transaction is
    // rolled back (the file keeps what the last commit wrote), the changes stay
    // pending in memory and StoreError is thrown. For the way out (quit, close).
    void Save();
    // The same commit for the middle of a frame: never waits for a lock and never
    // throws. Anything but Saved leaves every change pending for the next try;
    // LastError() says why. A refused write asks for a checkpoint at once, so the
    // log can restart from its beginning and the next try needs no new space.
    SaveOutcome TrySave();
    const std::string& LastError() const { return lastError_; }
    // Called after every successful commit (the web build copies the file out then).
    void SetCommitListener(std::function<void()> listener) { commitListener_ = std::move(listener); }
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
    // The lock, the file, its checks and its entries: what both opens share.
    static std::unique_ptr<PrefsStore> OpenIn(const std::filesystem::path& dataDir, bool readOnly);
    void OpenFile();
    void LoadEntries();
    void Prepare(sqlite3_stmt*& stmt, const char* sql);
    void Close() noexcept;
    // Runs the commit; SQLITE_OK or the failing code, with lastError_ set.
    int Commit();
    [[noreturn]] void Fail(const std::string& what, int code) const;
    // Whether a failure came from a disk without room: SQLite says so at a
    // write (SQLITE_FULL), but calls it an I/O error when the log or its index
    // cannot be made, at open.
    bool DiskFull(int code) const;
    StoreError FullDisk(const std::string& what, const std::string& detail) const;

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

    std::function<void()> commitListener_;
    std::string lastError_;
    std::map<std::string, PrefValue, std::less<>> entries_;
    std::set<std::string, std::less<>> dirty_;
    bool clearAll_ = false;
    bool wantCheckpointer_ = false;
    bool readOnly_ = false;
    std::uint64_t serial_;
    std::uint64_t revision_ = 0;
};

} // namespace engine
