#include "platform/storage/PrefsStore.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/std.h>

#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/storage/SavedFiles.h"

namespace engine {
namespace fs = std::filesystem;

// Runs PASSIVE checkpoints on its own connection and thread when asked. A
// passive checkpoint never blocks the writer; one that cannot finish simply
// leaves the rest of the log for the next.
class WalCheckpointer {
  public:
    static std::unique_ptr<WalCheckpointer> Start(const fs::path& file) {
        sqlite3* db = nullptr;
        // The read makes the connection open the log: until then it does not see WAL mode and
        // its checkpoints do nothing.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_wal_autocheckpoint(db, 0);
        try {
            return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
        } catch (const std::system_error&) { // no thread to be had
            sqlite3_close(db);
            return nullptr;
        }
    }

    ~WalCheckpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(db_);
    }

    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

  private:
    explicit WalCheckpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::thread thread_; // last: starts once the rest is ready
};

namespace {
// Log size (pages) from which a background checkpoint is asked for. The log
// only restarts once a checkpoint has caught up with the writer, which saves
// seconds apart always allow; under a burst of saves that never pauses, the
// writer checkpoints itself once the log reaches the hard limit. Kept small
// (256 KB of 4 KB pages) so that a nearly full disk still holds the log: with
// one commit a second it means a checkpoint about every half minute of play.
constexpr int kCheckpointPages = 64;
constexpr int kCheckpointHardLimitPages = 4 * kCheckpointPages;
// How long a save waits for a lock another connection of this store holds.
constexpr int kBusyWaitMs = 2000;
// The store's table, as SQLite keeps its definition.
constexpr const char* kTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// A file's path as the path of an SQLite URI: every byte but the plainest escaped.
std::string UriPath(const fs::path& file) {
    std::string out;
    for (const char c : file.string()) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            out += c;
        else
            out += fmt::format("%{:02X}", b);
    }
    return out;
}
} // namespace

PrefKind KindOf(const PrefValue& value) {
    switch (value.index()) {
    case 0:
        return PrefKind::Integer;
    case 1:
        return PrefKind::Real;
    default:
        return PrefKind::Text;
    }
}

fs::path PrefsStore::DefaultDataDir() {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "presidium";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (!home || !*home)
        throw StoreError("Cannot find a data folder: HOME is not set; choose one with --data-dir DIR");
    return fs::path(home) / ".local" / "share" / "presidium";
}

PrefsStore::PrefsStore() {
    static std::atomic<std::uint64_t> stores{0};
    serial_ = ++stores;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dataDir) {
    return OpenIn(dataDir, false);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const fs::path& dataDir) {
    return OpenIn(dataDir, true);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenIn(const fs::path& dataDir, bool readOnly) {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->dataDir_ = dataDir;
    store->readOnly_ = readOnly;
    const fs::path file = store->FilePath();
    const auto noGame = [&] {
        return StoreError(fmt::format("There is no saved game in {}", dataDir.string()));
    };

    std::error_code ec;
    if (!readOnly) fs::create_directories(dataDir, ec);
    if (ec)
        throw StoreError(fmt::format("Cannot create the data folder {}: {}", dataDir.string(), ec.message()));
    if (!fs::is_directory(dataDir, ec)) {
        if (readOnly && !fs::exists(dataDir, ec)) throw noGame();
        throw StoreError(fmt::format("The data folder {} is not a folder", dataDir.string()));
    }

    // The lock is on the store file itself (its inode, whatever name reaches
    // it): a hard link, a symbolic link or a second folder name for the same
    // file cannot let two processes share it. flock() does not touch the
    // record locks SQLite takes on the same file. A reader shares it with
    // other readers, never with a game.
    // Non-blocking: a pipe put in the file's place must not hold the start.
    if (!readOnly) store->lockFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (readOnly || (store->lockFd_ < 0 && (errno == EACCES || errno == EROFS)))
        store->lockFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a game refuses it below
    if (store->lockFd_ < 0 && readOnly && errno == ENOENT) throw noGame();
    if (store->lockFd_ < 0)
        throw StoreError(fmt::format("Cannot use the data folder {}: {} ({})", dataDir.string(), file.string(),
                                     std::strerror(errno)));
    struct stat st {};
    if (::fstat(store->lockFd_, &st) != 0 || !S_ISREG(st.st_mode))
        throw StoreError(fmt::format("The preference store {} is not a file. It has been left as it is; move it "
                                     "away (or choose another folder with --data-dir).",
                                     file.string()));
    if (::flock(store->lockFd_, (readOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw StoreError(
                fmt::format("Another Presidium process is already using the data folder {}. Close it "
                            "first, or start this one with --data-dir and another folder.",
                            dataDir.string()));
        throw StoreError(
            fmt::format("Cannot lock the data folder {}: {}", dataDir.string(), std::strerror(errno)));
    }

    store->OpenFile();
    store->LoadEntries();
    return store;
}

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Close() noexcept {
    checkpointer_.reset();
    const bool accepted = begin_ != nullptr; // a refused file is left as it is
    for (sqlite3_stmt* stmt : {load_, begin_, commit_, rollback_, upsert_, delete_, deleteAll_})
        sqlite3_finalize(stmt);
    load_ = begin_ = commit_ = rollback_ = upsert_ = delete_ = deleteAll_ = nullptr;
    // Every commit into the file and the log emptied, so that a copy of the
    // file alone is the whole game (closing the last connection would fold it
    // too, but says nothing when it cannot).
    if (db_ && accepted && sqlite3_db_readonly(db_, "main") == 0) {
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK)
            Log::Warning(fmt::format("The preference store's log could not be folded into {} ({}); it is kept "
                                     "beside it and read at the next start",
                                     FilePath().string(), sqlite3_errmsg(db_)));
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    // Closing the descriptor releases the lock; only now, once SQLite has closed
    // every descriptor of its own on the file.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

fs::path PrefsStore::FilePath() const {
    return dataDir_.empty() ? fs::path() : dataDir_ / kFileName;
}

bool PrefsStore::DiskFull(int code) const {
    const int primary = code & 0xff;
    if (primary == SQLITE_FULL) return true;
    if (primary != SQLITE_IOERR) return false;
    if (db_ && sqlite3_system_errno(db_) == ENOSPC) return true;
    // Less room than the log's index takes.
    std::error_code ec;
    const fs::space_info room = fs::space(dataDir_, ec);
    return !ec && room.available < 64 * 1024;
}

StoreError PrefsStore::FullDisk(const std::string& what, const std::string& detail) const {
    return StoreError(
        fmt::format("{} {}: the disk is full ({}); free some room on it", what, FilePath().string(), detail));
}

void PrefsStore::Fail(const std::string& what, int code) const {
    const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    const int primary = code & 0xff;
    if (DiskFull(code)) throw FullDisk(what, detail);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw StoreError(
            fmt::format("The preference store {} is damaged ({}). It has been left as it is; move it "
                        "away (or choose another folder with --data-dir) to start afresh.",
                        FilePath().string(), detail),
            StoreError::Kind::Damaged);
    throw StoreError(fmt::format("{} {}: {}", what, FilePath().string(), detail));
}

void PrefsStore::Prepare(sqlite3_stmt*& stmt, const char* sql) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);
}

void PrefsStore::OpenFile() {
    const fs::path file = FilePath();
    int rc;
    if (readOnly_) {
        // Without a log beside it (or with an empty one) the file holds every
        // commit, and is read as unchangeable: nothing (not even the log's
        // index) is made beside it, which a read-only folder or a full disk
        // would refuse. With a log, SQLite reads both.
        std::error_code ec;
        const fs::path wal = file.string() + "-wal";
        const bool log = fs::exists(fs::symlink_status(wal, ec)) && fs::file_size(wal, ec) != 0 && !ec;
        const std::string uri = fmt::format("file:{}?mode=ro{}", UriPath(file), log ? "" : "&immutable=1");
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    } else {
        rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is accepted, closing the connection must not fold a log
    // beside it into it (and delete the log): a refused file and its log are
    // left exactly as they are.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The checkpoint helper's connection takes the log's write lock for a few
    // microseconds whenever it finds the log's index header mid-update: a save
    // meeting that waits for it instead of failing with "database is locked".
    // Nothing else shares the file (the folder lock keeps other processes out).
    sqlite3_busy_timeout(db_, kBusyWaitMs);
#if defined(__EMSCRIPTEN__)
    // A page's file system shares no memory between connections, and a page
    // has one connection: the log's index is kept in that connection's memory
    // (set before the first read, which would otherwise map the index file).
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);
#endif
    if (!readOnly_ && sqlite3_db_readonly(db_, "main") == 1)
        throw StoreError(fmt::format("The preference store {} cannot be written (read-only file or folder); "
                                     "progress could not be saved",
                                     file.string()),
                         StoreError::Kind::ReadOnly);

    // A damaged or foreign file is refused before anything is written to it: a
    // truncated file otherwise reads as rows of zeros, and the journal switch
    // below rewrites the header of whatever file it is given.
    std::string check;
    rc = sqlite3_exec(
        db_, "PRAGMA quick_check(1)",
        [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &check, nullptr);
    std::error_code ec;
    if (readOnly_ && (rc & 0xff) == SQLITE_CANTOPEN &&
        fs::exists(fs::symlink_status(file.string() + "-wal", ec)) &&
        !fs::exists(fs::symlink_status(file.string() + "-shm", ec)))
        throw StoreError(
            fmt::format("The latest saves of {} are in its log ({}-wal), which cannot be read without "
                        "its index (-shm) in a folder that cannot be written; copy the folder to a "
                        "disk that can be and try there",
                        file.string(), file.filename().string()));
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);
    if (check != "ok")
        throw StoreError(
            fmt::format("The preference store {} is damaged ({}). It has been left as it is; move it "
                        "away (or choose another folder with --data-dir) to start afresh.",
                        file.string(), check),
            StoreError::Kind::Damaged);
    // The table must be exactly the one this store makes, and alone under its
    // name: another column, a constraint, an index, a trigger or a view there
    // could refuse or change every save while the game plays on.
    const auto foreign = [&file](const std::string& why) {
        return StoreError(fmt::format("The file {} is not a Presidium preference store ({}). It has been left "
                                      "as it is; move it away (or choose another folder with --data-dir).",
                                      file.string(), why),
                          StoreError::Kind::Foreign);
    };
    sqlite3_stmt* shape = nullptr;
    rc = sqlite3_prepare_v2(db_,
                            "SELECT type, name, sql FROM sqlite_schema "
                            "WHERE lower(name) = 'prefs' OR lower(tbl_name) = 'prefs'",
                            -1, &shape, nullptr);
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);
    bool hasTable = false;
    std::string odd;
    while ((rc = sqlite3_step(shape)) == SQLITE_ROW) {
        const auto text = [shape](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(shape, column));
            return std::string(t ? t : "");
        };
        if (text(0) == "table" && text(1) == "prefs" && text(2) == kTableSql)
            hasTable = true;
        else if (odd.empty())
            odd = text(0) == "table" && text(1) == "prefs" ? "its prefs table has another shape"
                                                            : fmt::format("{} \"{}\" on prefs", text(0), text(1));
    }
    sqlite3_finalize(shape);
    if (rc != SQLITE_DONE) Fail("Cannot open the preference store", rc);
    if (!odd.empty()) throw foreign(odd);
    if (hasTable) {
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &load_, nullptr);
        if (rc != SQLITE_OK) throw foreign(sqlite3_errmsg(db_));
    }
    if (readOnly_) return;

    std::string mode;
    rc = sqlite3_exec(
        db_, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);
    if (mode != "wal")
        throw StoreError(
            fmt::format("The preference store {} cannot use its journal (mode \"{}\")", file.string(), mode));
    // WAL with NORMAL sync: a commit appends to the log without waiting for the
    // disk, so saving never stalls a frame; a crash or power cut can only drop
    // the last commits, never leave the file half-written.
    const std::string setup = hasTable ? std::string("PRAGMA synchronous=NORMAL;")
                                       : fmt::format("PRAGMA synchronous=NORMAL; {};", kTableSql);
    rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail("Cannot open the preference store", rc);

    // Checkpoints move to the background. The helper connection and its thread
    // start only once the log is long enough to want one (most runs never get
    // there, and an open need not pay for them).
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &PrefsStore::OnWalCommit, this);

    Prepare(begin_, "BEGIN IMMEDIATE");
    Prepare(commit_, "COMMIT");
    Prepare(rollback_, "ROLLBACK");
    Prepare(
        upsert_,
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Prepare(delete_, "DELETE FROM prefs WHERE key = ?1");
    Prepare(deleteAll_, "DELETE FROM prefs");
    // Accepted: a normal close folds the log into the file again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void PrefsStore::LoadEntries() {
    sqlite3_stmt* select = load_;
    load_ = nullptr;
    if (!select) return; // a table made just now is empty
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER:
            entries_.emplace(std::move(key), sqlite3_column_int64(select, 1));
            break;
        case SQLITE_FLOAT:
            entries_.emplace(std::move(key), sqlite3_column_double(select, 1));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, 1));
            entries_.emplace(
                std::move(key),
                std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        default:
            break; // NULL: the entry reads as absent
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) Fail("Cannot read the preference store", rc);
}

int PrefsStore::OnWalCommit(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<PrefsStore*>(self);
    if (pages >= kCheckpointHardLimitPages)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (pages >= kCheckpointPages && store->checkpointer_)
        store->checkpointer_->Request();
    else if (pages >= kCheckpointPages)
        store->wantCheckpointer_ = true; // started by Save() once the commit is done
    return SQLITE_OK;
}

void PrefsStore::StartCheckpointer() {
    wantCheckpointer_ = false;
    // Without threads the connection checkpoints by itself (below).
    if (kThreadsAvailable) checkpointer_ = WalCheckpointer::Start(FilePath());
    if (checkpointer_)
        checkpointer_->Request();
    else
        // Without the helper connection the connection's own automatic checkpoints take over
        // (this replaces the commit hook).
        sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
}

const PrefValue* PrefsStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void PrefsStore::Set(std::string_view key, PrefValue value) {
    ++revision_;
    auto it = entries_.find(key);
    if (it == entries_.end())
        entries_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PrefsStore::Delete(std::string_view key) {
    ++revision_;
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
    ++revision_;
    entries_.clear();
    dirty_.clear();
    clearAll_ = true;
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_)
        keys.push_back(key);
    return keys;
}

int PrefsStore::Commit() {
    // Each step resets its statement; the failing step's message is taken before the rollback.
    auto step = [this](sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) lastError_ = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    };
    int rc = step(begin_);
    if (rc != SQLITE_DONE) return rc;
    if (clearAll_) rc = step(deleteAll_);
    for (auto key = dirty_.begin(); rc == SQLITE_DONE && key != dirty_.end(); ++key) {
        auto it = entries_.find(*key);
        sqlite3_stmt* stmt = it == entries_.end() ? delete_ : upsert_;
        sqlite3_bind_text(stmt, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (it != entries_.end()) {
            const PrefValue& value = it->second;
            if (const auto* i = std::get_if<std::int64_t>(&value))
                sqlite3_bind_int64(stmt, 2, *i);
            else if (const auto* d = std::get_if<double>(&value))
                sqlite3_bind_double(stmt, 2, *d);
            else {
                const auto& text = std::get<std::string>(value);
                sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        rc = step(stmt);
    }
    if (rc == SQLITE_DONE) rc = step(commit_);
    if (rc != SQLITE_DONE) {
        // A failed commit may leave the transaction open; the file keeps the last commit.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        // The log may be full of pages already copied into the file: a checkpoint
        // lets the next writer restart it from the beginning, in the space it has.
        if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR) {
            if (checkpointer_)
                checkpointer_->Request();
            else
                StartCheckpointer();
        }
        return rc;
    }
    lastError_.clear();
    dirty_.clear();
    clearAll_ = false;
    if (wantCheckpointer_) StartCheckpointer();
    KeepSavedFiles();
    if (commitListener_) commitListener_();
    return SQLITE_OK;
}

void PrefsStore::Save() {
    if (!HasPendingChanges()) return;
    if (readOnly_)
        throw StoreError(
            fmt::format("The preference store {} was opened to be read only", FilePath().string()));
    if (!db_) {
        dirty_.clear();
        clearAll_ = false;
        return;
    }
    const int rc = Commit();
    if (rc == SQLITE_OK) return;
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) Fail("Could not save the preferences to", rc);
    if (DiskFull(rc)) throw FullDisk("Could not save the preferences to", lastError_);
    throw StoreError(fmt::format("Could not save the preferences to {}: {}", FilePath().string(), lastError_));
}

SaveOutcome PrefsStore::TrySave() {
    if (!HasPendingChanges()) return SaveOutcome::Saved;
    if (readOnly_) {
        lastError_ = "opened to be read only";
        return SaveOutcome::Failed;
    }
    if (!db_) {
        Save();
        return SaveOutcome::Saved;
    }
    sqlite3_busy_timeout(db_, 0);
    const int rc = Commit();
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    switch (rc & 0xff) {
    case SQLITE_OK:
        return SaveOutcome::Saved;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SaveOutcome::Busy;
    case SQLITE_FULL:
        return SaveOutcome::Full;
    default:
        return SaveOutcome::Failed;
    }
}

} // namespace engine
