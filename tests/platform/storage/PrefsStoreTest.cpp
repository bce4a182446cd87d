/*
 * Tests the store that keeps preferences in memory and writes them to an SQLite file on Save. Set,
 * Delete and DeleteAll act on the memory copy at once and stay pending until a save; closing the
 * store without one discards them. An open store holds a lock on its folder, so the tests end a
 * scope or reset the pointer before they open the same folder again. Other tests cover damaged
 * files, refused writes, waiting for another connection's lock and the size of the write-ahead
 * log.
 */
#include "platform/storage/PrefsStore.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include "platform/storage/StorageTestUtil.h"

using engine::PrefKind;
using engine::PrefsStore;
using engine::PrefValue;
using engine::StoreError;
using testing::HasSubstr;

namespace {

// Opened in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs one query on the file with a connection of its own and returns the
// first column of every row, joined by "|".
std::string Query(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Read-only, so looking at the file cannot change what is being tested.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* o, int n, char** values, char**) {
            // SQLite hands over each value as text and a null pointer for NULL. Returning 0 lets
            // the query go on to the next row.
            auto& s = *static_cast<std::string*>(o);
            for (int i = 0; i < n; ++i) {
                if (!s.empty()) s += '|';
                s += values[i] ? values[i] : "NULL";
            }
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

TEST(PrefsStore, EntriesSurviveReopenWithTheirKinds) {
    TempDir dir;
    {
        // The block closes the store, so the checks after it see only what reached the file.
        auto store = PrefsStore::Open(dir.path());
        store->Set("count", std::int64_t{42});
        store->Set("ratio", 0.25);
        store->Set("name", std::string("Odo"));
        store->Set("gone", std::int64_t{1});
        store->Delete("gone");
        // Visible at once, before any save.
        ASSERT_NE(store->Find("count"), nullptr);
        EXPECT_EQ(std::get<std::int64_t>(*store->Find("count")), 42);
        EXPECT_FALSE(store->Has("gone"));
        store->Save();
        EXPECT_FALSE(store->HasPendingChanges());
    }
    const auto file = dir / PrefsStore::kFileName;
    // The kinds are SQLite's own storage classes, in key order. "gone", set and deleted before the
    // save, has left no row.
    EXPECT_EQ(Query(file, "SELECT key || '=' || typeof(value) FROM prefs ORDER BY key"),
              "count=integer|name=text|ratio=real");
    // The value column has no declared type, so SQLite stores each value as given. A declared type
    // could convert it, for example the text "42" to an integer.
    EXPECT_EQ(Query(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    // The journal mode is recorded in the file, so a separate connection sees it too.
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal");

    auto store = PrefsStore::Open(dir.path());
    EXPECT_EQ(store->Count(), 3u);
    EXPECT_EQ(*store->Find("count"), PrefValue(std::int64_t{42}));
    EXPECT_EQ(*store->Find("ratio"), PrefValue(0.25));
    EXPECT_EQ(*store->Find("name"), PrefValue(std::string("Odo")));
    EXPECT_EQ(engine::KindOf(*store->Find("ratio")), PrefKind::Real);
}

TEST(PrefsStore, OnlySavedChangesReachTheFile) {
    TempDir dir;
    {
        auto store = PrefsStore::Open(dir.path());
        store->Set("kept", std::int64_t{1});
        store->Save();
        // Changed in memory after the last save. Closing the store must not write it, so the
        // reopened store shows 1 again.
        store->Set("kept", std::int64_t{2});
        store->Set("unsaved", std::int64_t{3});
    }
    auto store = PrefsStore::Open(dir.path());
    EXPECT_EQ(*store->Find("kept"), PrefValue(std::int64_t{1}));
    EXPECT_FALSE(store->Has("unsaved"));
}

TEST(PrefsStore, DeleteAllThenSetsKeepsOnlyTheNewEntries) {
    TempDir dir;
    {
        auto store = PrefsStore::Open(dir.path());
        store->Set("a", std::int64_t{1});
        store->Set("b", std::int64_t{2});
        store->Save();
        // Deletion and the new entry go into one save, and their order counts: applied the other
        // way round, "c" would be lost as well.
        store->DeleteAll();
        store->Set("c", std::string("x"));
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
        store->Save();
    }
    auto store = PrefsStore::Open(dir.path());
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
}

TEST(PrefsStore, CreatesAMissingDataFolder) {
    TempDir dir;
    // Three levels are missing, so creating just the last one would not be enough.
    const auto nested = dir / "a/b/c";
    auto store = PrefsStore::Open(nested);
    EXPECT_TRUE(std::filesystem::exists(nested / PrefsStore::kFileName));
    EXPECT_EQ(store->DataDir(), nested);
}

TEST(PrefsStore, ASecondOpenOfTheSameFolderIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    auto first = PrefsStore::Open(dir.path());
    try {
        PrefsStore::Open(dir.path());
        FAIL() << "second open succeeded";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Another Presidium process is already using the data folder"));
        EXPECT_THAT(e.what(), HasSubstr(dir.path().string()));
    }
    // Closing the first store gives the folder free. The store opened on the next line is a
    // temporary and closes at once.
    first.reset();
    EXPECT_NO_THROW(PrefsStore::Open(dir.path()));
}

TEST(PrefsStore, ADamagedFileIsReportedAndLeftUntouched) {
    TempDir dir;
    const auto file = dir / PrefsStore::kFileName;
    // 8192 bytes without SQLite's file header, so not an empty database that could simply be
    // filled.
    const std::string garbage(8192, 'z');
    std::ofstream(file, std::ios::binary) << garbage;
    try {
        PrefsStore::Open(dir.path());
        FAIL() << "opened a damaged file";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("is damaged"));
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    // A failed open must not recreate or shorten the file, as its contents may still be
    // recoverable.
    EXPECT_EQ(ReadAll(file), garbage);
    // The lock is released with the failed store.
    std::filesystem::remove(file);
    EXPECT_NO_THROW(PrefsStore::Open(dir.path()));
}

TEST(PrefsStore, ADataFolderThatIsAFileIsReported) {
    TempDir dir;
    const auto notAFolder = dir / "file";
    std::ofstream(notAFolder) << "x";
    EXPECT_THROW(PrefsStore::Open(notAFolder), StoreError);
    // Here the folder's parent is the plain file, so the folder cannot be created either.
    EXPECT_THROW(PrefsStore::Open(notAFolder / "below"), StoreError);
}

// A refused write (here: the file size limit, as on a full disk) is reported,
// keeps the changes pending in memory and leaves the file as last saved.
TEST(PrefsStore, AFailedSaveIsReportedAndDamagesNothing) {
    TempDir dir;
    {
        auto store = PrefsStore::Open(dir.path());
        store->Set("record", std::string("saved"));
        store->Save();

        // The present size of the log becomes the limit, so a save that has to extend it is
        // refused by the system.
        const auto walSize = std::filesystem::file_size(dir / "prefs.sqlite3-wal");
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default this signal ends the process. When it is ignored, the write returns an error
        // that SQLite can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old;
        // Only the soft limit is lowered; the hard one stays, so the process may raise it again
        // afterwards.
        tight.rlim_cur = walSize;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);

        store->Set("record", std::string(200000, 'n'));
        // A flag instead of FAIL inside the try block: FAIL would return at once and leave the
        // limit and the signal handler changed for the tests that follow.
        bool threw = false;
        try {
            store->Save();
        } catch (const StoreError& e) {
            threw = true;
            EXPECT_THAT(e.what(), HasSubstr("Could not save the preferences to"));
        }
        // Restored before the checks, because the limit applies to each file the process writes.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(threw);
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(std::get<std::string>(*store->Find("record")).size(), 200000u);
    }
    auto store = PrefsStore::Open(dir.path());
    // The large value was pending when the store closed and is gone; the last successful save is
    // what remains.
    EXPECT_EQ(*store->Find("record"), PrefValue(std::string("saved")));
    // With room again, the same changes save.
    store->Set("record", std::string("later"));
    store->Save();
    store.reset();
    EXPECT_EQ(*PrefsStore::Open(dir.path())->Find("record"), PrefValue(std::string("later")));
}

// Another connection holding the write lock for a moment (as the checkpoint
// helper does while it re-reads the log's index) makes a save wait, not fail.
TEST(PrefsStore, ASaveWaitsForAWriteLockHeldForAMoment) {
    TempDir dir;
    auto store = PrefsStore::Open(dir.path());
    store->Set("record", std::string("first"));
    store->Save();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write and block
    // nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->Set("record", std::string("second"));
    // Starts while the other connection holds the lock, so the store has to keep trying for longer
    // than the 100 ms until the commit.
    EXPECT_NO_THROW(store->Save());
    // The thread uses the connection, so it must have finished before the connection is closed.
    release.join();
    sqlite3_close(other);
    store.reset();
    EXPECT_EQ(*PrefsStore::Open(dir.path())->Find("record"), PrefValue(std::string("second")));
}

// Checkpoints run off the saving thread, but the log stays bounded even under
// a burst of saves that never gives them time to catch up (about 70 MB of log
// without any checkpoint).
TEST(PrefsStore, ManySavesKeepTheLogBounded) {
    TempDir dir;
    auto store = PrefsStore::Open(dir.path());
    // Every page of the value changes from one save to the next.
    auto record = [](int i) { return std::string(10000, static_cast<char>('a' + i % 26)); };
    for (int i = 0; i < 6000; ++i) {
        store->Set("record", record(i));
        store->Save();
    }
    // Measured while the store is open, since SQLite normally removes the log when the last
    // connection closes. The bound is 24 MiB, against 60 MB of values written by the 6000 saves.
    EXPECT_LT(std::filesystem::file_size(dir / "prefs.sqlite3-wal"), 24u << 20);
    store.reset();
    // The last save must have survived the checkpoints: 5999 % 26 is 19, so the value is all 't'.
    EXPECT_EQ(std::get<std::string>(*PrefsStore::Open(dir.path())->Find("record")), record(5999));
}

TEST(PrefsStore, DefaultDataDirFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate what getenv returned. The two pointers are used later
    // only to tell whether a variable was set at all.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PrefsStore::DefaultDataDir(), "/data/xdg/presidium");
    // The XDG rules allow only absolute paths here, so a relative one counts as not set.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(PrefsStore::DefaultDataDir(), "/home/tester/.local/share/presidium");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefsStore::DefaultDataDir(), "/home/tester/.local/share/presidium");

    // A variable that did not exist is removed again and not set to an empty text, so later tests
    // find the environment as it was.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(PrefsStore, InMemoryStoreKeepsValuesWithoutAFile) {
    auto store = PrefsStore::OpenInMemory();
    store->Set("k", std::int64_t{5});
    // Without a file a save still settles the pending changes, so callers need not treat this
    // store differently.
    store->Save();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(*store->Find("k"), PrefValue(std::int64_t{5}));
    EXPECT_TRUE(store->FilePath().empty());
}

} // namespace
