/*
 * Tests the preference store by what reaches the disk: entries are set and saved, the store is
 * closed, and the folder is opened again or its file is read without the store. An open store
 * locks its file, so a test has to let go of one store before it opens the next; the inner blocks
 * and reset() calls are there for that. Query and ReadAll look at the file from outside, and
 * BriefWriteLock plays a second connection that holds SQLite's write lock. Some tests alter state
 * of the whole process, such as environment variables, the file size limit or a mount, and restore
 * it afterwards.
 */
#include "platform/storage/PrefsStore.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/storage/StorageTestUtil.h"

using engine::PrefKind;
using engine::PrefsStore;
using engine::PrefValue;
using engine::StoreError;
using testing::HasSubstr;

namespace {

// Gives the file's exact bytes, so that two calls can show whether an open changed anything. A
// file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs one query on the file with a connection of its own and returns the
// first column of every row, joined by "|".
std::string Query(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Read-only, so that looking at the store cannot alter its entries.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* o, int n, char** values, char**) {
            // The pointer is the address of out, handed through sqlite3_exec as its last argument
            // but one.
            auto& s = *static_cast<std::string*>(o);
            // All columns of the row are appended, so a query should select a single one to get
            // one value per row. Two rows "a" and "b" give "a|b".
            for (int i = 0; i < n; ++i) {
                if (!s.empty()) s += '|';
                // SQL NULL arrives as a null pointer, which must not be appended to a string.
                s += values[i] ? values[i] : "NULL";
            }
            // Any other value would make sqlite3_exec stop after this row.
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

// Another connection that takes the store's write lock at once and lets it go
// after `ms` milliseconds.
class BriefWriteLock {
  public:
    // The lock is already held when the constructor returns, since the thread only does the
    // waiting and the commit. A test can therefore save on the next line and be sure to meet the
    // lock, as long as it gets there within `ms`.
    BriefWriteLock(const std::filesystem::path& file, int ms) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // A plain BEGIN would take no lock until the first statement that needs one; IMMEDIATE
        // takes the write lock here.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The thread gets the connection by value and does not touch the object. Until Release has
        // joined the thread, the connection belongs to it and nothing else may use it.
        release_ = std::thread([db = db_, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    ~BriefWriteLock() { Release(); }
    // Waits until the lock is let go.
    void Release() {
        // The join must come before the close, or the thread could commit on a closed connection.
        // Afterwards the thread is no longer joinable and the pointer is null, so the destructor
        // can call this again after a test has.
        if (release_.joinable()) release_.join();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
    std::thread release_;
};

TEST(PrefsStore, EntriesSurviveReopenWithTheirKinds) {
    TempDir dir;
    {
        auto store = PrefsStore::Open(dir.path());
        store->Set("count", std::int64_t{42});
        store->Set("ratio", 0.25);
        store->Set("name", std::string("Odo"));
        // Set and deleted before any save, so this key must not reach the file at all.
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
    // typeof shows how SQLite itself stores each value, so a number written as text would be
    // noticed here even if the store read it back correctly.
    EXPECT_EQ(Query(file, "SELECT key || '=' || typeof(value) FROM prefs ORDER BY key"),
              "count=integer|name=text|ratio=real");
    // SQLite keeps the statement's text, so this pins the file format to the letter. The test of
    // other table shapes below shows that a table made differently is refused at open.
    EXPECT_EQ(Query(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    // Write-ahead logging is recorded in the file itself, so a new connection sees it after the
    // store has closed.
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
        // These two changes are still pending when the block ends: closing a store does not save
        // it.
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
        store->DeleteAll();
        // This comes after DeleteAll and before the save, so the store has to keep the order of
        // the two: applied the other way round, "c" would be lost as well.
        store->Set("c", std::string("x"));
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
        store->Save();
    }
    auto store = PrefsStore::Open(dir.path());
    // The same check on the file's content, where a deletion done only in memory would leave "a"
    // and "b".
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"c"});
}

TEST(PrefsStore, CreatesAMissingDataFolder) {
    TempDir dir;
    const auto nested = dir / "a/b/c";
    // Three levels of folders are missing, not just the last one.
    auto store = PrefsStore::Open(nested);
    EXPECT_TRUE(std::filesystem::exists(nested / PrefsStore::kFileName));
    EXPECT_EQ(store->DataDir(), nested);
}

TEST(PrefsStore, ASecondOpenOfTheSameFolderIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    auto first = PrefsStore::Open(dir.path());
    try {
        // Both stores live in one process, so the lock has to work there too. Ordinary fcntl
        // record locks would not, since they never conflict within a process.
        PrefsStore::Open(dir.path());
        FAIL() << "second open succeeded";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Another Presidium process is already using the data folder"));
        EXPECT_THAT(e.what(), HasSubstr(dir.path().string()));
    }
    first.reset();
    EXPECT_NO_THROW(PrefsStore::Open(dir.path()));
}

// Readers share the store with each other, never with a game; one cannot save.
TEST(PrefsStore, AStoreOpenedToReadIsSharedByReadersOnlyAndNeverSaves) {
    TempDir dir;
    {
        auto game = PrefsStore::Open(dir.path());
        game->Set("coins", std::int64_t{7});
        game->Save();
        // A reader is refused while a game has the folder, and the other way round further down.
        EXPECT_THROW(PrefsStore::OpenReadOnly(dir.path()), StoreError);
    }
    auto reader = PrefsStore::OpenReadOnly(dir.path());
    auto second = PrefsStore::OpenReadOnly(dir.path());
    EXPECT_EQ(std::get<std::int64_t>(*second->Find("coins")), 7);
    EXPECT_THROW(PrefsStore::Open(dir.path()), StoreError);
    // A change is accepted in memory; it is the saving that fails, with an exception from Save and
    // a return value from TrySave.
    reader->Set("coins", std::int64_t{8});
    EXPECT_THROW(reader->Save(), StoreError);
    EXPECT_EQ(reader->TrySave(), engine::SaveOutcome::Failed);
    // Both readers have to go before the folder can be opened for writing.
    reader.reset();
    second.reset();
    // Still 7: the reader's 8 never left its memory.
    EXPECT_EQ(std::get<std::int64_t>(*PrefsStore::Open(dir.path())->Find("coins")), 7);
}

TEST(PrefsStore, NoLinkOrOtherNameOfTheFileLetsASecondOpenShareIt) {
    TempDir dir;
    const auto home = dir / "home";
    auto first = PrefsStore::Open(home);
    first->Set("k", std::int64_t{1});
    first->Save();
    struct Case {
        const char* what;
        // Null for the case that needs no link, only another spelling of the path.
        std::function<void(const std::filesystem::path& other)> make;
    };
    const Case cases[] = {
        {"a hard link in another folder",
         [&](const auto& other) {
             std::filesystem::create_directories(other);
             std::filesystem::create_hard_link(home / PrefsStore::kFileName, other / PrefsStore::kFileName);
         }},
        {"a symbolic link in another folder",
         [&](const auto& other) {
             std::filesystem::create_directories(other);
             std::filesystem::create_symlink(home / PrefsStore::kFileName, other / PrefsStore::kFileName);
         }},
        {"a symbolic link to the folder", [&](const auto& other) { std::filesystem::create_directory_symlink(home, other); }},
        {"the folder by another path", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The names count up from "other0", which is the folder with the hard link; the end of the
        // test opens it by that name, so that case has to stay first.
        auto other = dir / ("other" + std::to_string(n++));
        if (c.make)
            c.make(other);
        else
            other = dir / "x" / ".." / "home" / ".";
        // The folder must exist, because the system resolves "x/.." by going through x.
        std::filesystem::create_directories(dir / "x");
        // EXPECT_THROW checks only the type of the exception, so the inner handler looks at the
        // message and throws again.
        EXPECT_THROW(
            try { PrefsStore::Open(other); } catch (const StoreError& e) {
                EXPECT_THAT(e.what(), HasSubstr("Another Presidium process is already using"));
                throw;
            },
            StoreError);
    }
    // Nothing beside the file holds the lock: removing stray files changes nothing.
    for (const auto& e : std::filesystem::directory_iterator(home))
        if (e.path().filename() != PrefsStore::kFileName && e.path().extension() != ".sqlite3-wal" &&
            e.path().extension() != ".sqlite3-shm")
            std::filesystem::remove(e.path());
    EXPECT_THROW(PrefsStore::Open(dir / "other0"), StoreError);
    first.reset();
    // No log lies beside the link in this folder, so the entry is found only because closing the
    // first store moved it from the log into the file that both names share.
    EXPECT_EQ(std::get<std::int64_t>(*PrefsStore::Open(dir / "other0")->Find("k")), 1);
}

// Any other shape under the table's name is refused at open, before anything is
// written: each of these would refuse or alter every save while the game plays.
TEST(PrefsStore, APrefsTableOfAnyOtherShapeIsRefusedAndLeftAsItIs) {
    // The table in the accepted shape with one row. The trigger and index cases add their object
    // to it, so that the object alone is the reason for the refusal.
    const char* base = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                       "INSERT INTO prefs VALUES('soundmode', 1);";
    struct Case {
        const char* what;
        std::string sql;
    };
    // Each of these is valid SQL that SQLite runs without complaint, so the refusal has to come
    // from the store's own check.
    const Case cases[] = {
        {"an extra column that must be set",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, owner TEXT NOT NULL) WITHOUT ROWID;"},
        {"an extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, note) WITHOUT ROWID;"},
        {"a table with row ids", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);"},
        {"a constraint on the value",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value CHECK(value < 5)) WITHOUT ROWID;"},
        {"a trigger that aborts updates",
         std::string(base) + "CREATE TRIGGER t BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;"},
        {"a trigger that rewrites inserts",
         std::string(base) + "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"},
        {"an index on the table", std::string(base) + "CREATE UNIQUE INDEX i ON prefs(value);"},
        {"a view by the name", "CREATE TABLE t(key, value); CREATE VIEW prefs AS SELECT key, value FROM t;"},
        {"the name in capitals", "CREATE TABLE PREFS(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / PrefsStore::kFileName;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        // Read after the connection has closed, so that the file is complete and at rest.
        const std::string before = ReadAll(file);
        try {
            PrefsStore::Open(dir.path());
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr("is not a Presidium preference store"));
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
        }
        // Whole bytes are compared, which would catch even a switch to write-ahead logging, as
        // SQLite records that in the file's header.
        EXPECT_EQ(ReadAll(file), before);
    }
    // The table as the store makes it, beside a table of someone else's, opens.
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
    // The other table has a trigger too, so the check may only object to triggers that belong to
    // prefs.
    sqlite3_exec(db, (std::string(base) + "CREATE TABLE notes(t); CREATE TRIGGER n AFTER INSERT ON notes BEGIN SELECT 1; END;").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(std::get<std::int64_t>(*PrefsStore::Open(dir.path())->Find("soundmode")), 1);
}

// A normal close leaves every commit in the file itself: a copy of the file
// alone, without its log, is the whole store.
TEST(PrefsStore, ACloseFoldsTheLogIntoTheFile) {
    TempDir dir;
    {
        auto store = PrefsStore::Open(dir / "a");
        // One commit per entry, 200 in all, so that the log holds many commits when the store
        // closes.
        for (int i = 0; i < 200; ++i) {
            store->Set("k" + std::to_string(i), std::string(300, 'v'));
            store->Save();
        }
        // Another reader keeps the log from being removed on close; it is still emptied into the file.
        sqlite3* reader = nullptr;
        sqlite3_open((dir / "a" / PrefsStore::kFileName).c_str(), &reader);
        // SQLite opens files lazily; it takes a query to attach this connection to the log.
        sqlite3_exec(reader, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
        store.reset();
        std::filesystem::create_directories(dir / "b");
        // Only the main file is copied, and while the reader is still connected, since its closing
        // as the last connection could fold the log by itself and hide a store that had not.
        std::filesystem::copy_file(dir / "a" / PrefsStore::kFileName, dir / "b" / PrefsStore::kFileName);
        sqlite3_close(reader);
    }
    auto copy = PrefsStore::Open(dir / "b");
    EXPECT_EQ(copy->Count(), 200u);
}

TEST(PrefsStore, ADamagedFileIsReportedAndLeftUntouched) {
    TempDir dir;
    const auto file = dir / PrefsStore::kFileName;
    // Two pages' worth of one letter: as long as a small database, but without SQLite's header.
    const std::string garbage(8192, 'z');
    std::ofstream(file, std::ios::binary) << garbage;
    try {
        PrefsStore::Open(dir.path());
        FAIL() << "opened a damaged file";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("is damaged"));
        EXPECT_THAT(e.what(), HasSubstr(file.string()));
    }
    // The damaged file must not be repaired, replaced or emptied, so that its owner can still try
    // to rescue it.
    EXPECT_EQ(ReadAll(file), garbage);
    // The lock is released with the failed store.
    std::filesystem::remove(file);
    EXPECT_NO_THROW(PrefsStore::Open(dir.path()));
}

TEST(PrefsStore, AStoreFileThatIsNotAFileIsRefusedWithoutWaiting) {
    // Opening a pipe to read waits for a writer, and /dev/zero never comes to an end, so a store
    // that simply opened and read its file would hang on these.
    const std::function<void(const std::filesystem::path&)> makers[] = {
        [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
        [](const auto& f) { std::filesystem::create_directory(f); },
        [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
    };
    for (const auto& make : makers) {
        TempDir dir;
        const auto file = dir / PrefsStore::kFileName;
        make(file);
        try {
            PrefsStore::Open(dir.path());
            ADD_FAILURE() << "opened";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(file.string()));
        }
    }
}

TEST(PrefsStore, ADataFolderThatIsAFileIsReported) {
    TempDir dir;
    const auto notAFolder = dir / "file";
    std::ofstream(notAFolder) << "x";
    EXPECT_THROW(PrefsStore::Open(notAFolder), StoreError);
    // Here the file stands in the place of a parent folder, so creating the missing folders fails.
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

        // The log exists here because the store is still open after its save.
        const auto walSize = std::filesystem::file_size(dir / "prefs.sqlite3-wal");
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // turns into a failed write that SQLite can report.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old;
        // With the limit at the log's present size the log cannot grow by a single byte. Only the
        // soft limit is lowered, so the process may raise it again.
        tight.rlim_cur = walSize;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);

        store->Set("record", std::string(200000, 'n'));
        // A flag instead of EXPECT_THROW allows the message to be checked, and the code below
        // restores the limit whether or not the save threw.
        bool threw = false;
        try {
            store->Save();
        } catch (const StoreError& e) {
            threw = true;
            EXPECT_THAT(e.what(), HasSubstr("Could not save the preferences to"));
        }
        // Restored before the store closes, since closing writes to the file as well.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(threw);
        EXPECT_TRUE(store->HasPendingChanges());
        EXPECT_EQ(std::get<std::string>(*store->Find("record")).size(), 200000u);
    }
    auto store = PrefsStore::Open(dir.path());
    // Neither the refused save nor the close may have brought part of the long value into the
    // file.
    EXPECT_EQ(*store->Find("record"), PrefValue(std::string("saved")));
    // With room again, the same changes save.
    store->Set("record", std::string("later"));
    store->Save();
    store.reset();
    EXPECT_EQ(*PrefsStore::Open(dir.path())->Find("record"), PrefValue(std::string("later")));
}

// A store that cannot open because its disk is full says so (SQLite calls it
// an I/O error), reads whole to be exported, and opens once there is room.
TEST(PrefsStore, AStoreThatCannotOpenOnAFullDiskNamesTheFullDisk) {
    TempDir dir;
    // Mounting needs root, so mount is tried only for that user. If it fails even then, as it may
    // in a container, the test is skipped.
    if (::geteuid() != 0 || ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small file system of its own here";
    // Declared after the TempDir and therefore destroyed before it, so the file system is gone
    // when the folder itself is removed. MNT_DETACH unmounts even if something still has a file
    // open there.
    struct Unmount {
        std::filesystem::path dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir.path()};
    const auto data = dir / "game";
    {
        auto store = PrefsStore::Open(data);
        store->Set("coins", std::int64_t{42});
        store->Save();
    }
    {
        std::ofstream filler(dir / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        // The flush after each block matters: without it the stream would buffer data and could
        // notice the full disk later than the block that did not fit.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    try {
        PrefsStore::Open(data);
        FAIL() << "opened on a full disk";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("the disk is full"));
        EXPECT_THAT(e.what(), HasSubstr(data.string()));
    }
    // Opening to read must work with no free space, since it is the way to get the entries out.
    EXPECT_EQ(*PrefsStore::OpenReadOnly(data)->Find("coins"), PrefValue(std::int64_t{42}));
    std::filesystem::remove(dir / "filler");
    EXPECT_EQ(*PrefsStore::Open(data)->Find("coins"), PrefValue(std::int64_t{42}));
    EXPECT_EQ(Query(data / "prefs.sqlite3", "PRAGMA integrity_check"), "ok");
}

// Another connection holding the write lock for a moment (as the checkpoint
// helper does while it re-reads the log's index) makes a save wait, not fail.
TEST(PrefsStore, ASaveWaitsForAWriteLockHeldForAMoment) {
    TempDir dir;
    auto store = PrefsStore::Open(dir.path());
    store->Set("record", std::string("first"));
    store->Save();

    // Held for 100 ms, which the save below has to outwait by itself.
    BriefWriteLock other(dir / "prefs.sqlite3", 100);
    store->Set("record", std::string("second"));
    EXPECT_NO_THROW(store->Save());
    other.Release();
    store.reset();
    EXPECT_EQ(*PrefsStore::Open(dir.path())->Find("record"), PrefValue(std::string("second")));
}

// The commit of a running frame does not wait for that same lock (it would win
// it after 100 ms): it gives up at once, keeps every change pending and lands
// on a later try; the commit listener hears of the commit that landed only.
TEST(PrefsStore, ACommitThatDoesNotWaitKeepsItsChangesForTheNextTry) {
    TempDir dir;
    auto store = PrefsStore::Open(dir.path());
    int commits = 0;
    store->SetCommitListener([&commits] { ++commits; });
    store->Set("record", std::string("first"));
    // Without a competing lock TrySave commits at once, and the listener is called before the next
    // check.
    EXPECT_EQ(store->TrySave(), engine::SaveOutcome::Saved);
    EXPECT_EQ(commits, 1);

    BriefWriteLock other(dir / "prefs.sqlite3", 100);
    store->Set("record", std::string("second"));
    // Has to run within the 100 ms of the lock; Busy means that nothing was written, and differs
    // from the Failed a read-only store gives.
    EXPECT_EQ(store->TrySave(), engine::SaveOutcome::Busy);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(commits, 1);
    // Waits for the other connection to finish, so the next try cannot be Busy again because of
    // it.
    other.Release();
    EXPECT_EQ(store->TrySave(), engine::SaveOutcome::Saved);
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(commits, 2);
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
    // 6000 saves of 10000 bytes are about 60 MB of values alone, well above the limit checked
    // below.
    for (int i = 0; i < 6000; ++i) {
        store->Set("record", record(i));
        store->Save();
    }
    // 24u << 20 is 24 MiB. The size is taken while the store is open, because closing empties the
    // log and would hide its growth.
    EXPECT_LT(std::filesystem::file_size(dir / "prefs.sqlite3-wal"), 24u << 20);
    store.reset();
    // 5999 % 26 is 19, so the last record is all 't'. Finding it shows that no late save was lost
    // to the checkpoints.
    EXPECT_EQ(std::get<std::string>(*PrefsStore::Open(dir.path())->Find("record")), record(5999));
}

TEST(PrefsStore, DefaultDataDirFollowsXdgThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. After this the two
    // pointers only tell whether the variable was set.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PrefsStore::DefaultDataDir(), "/data/xdg/presidium");
    // The XDG rules allow absolute paths only, so a relative one counts as not set and the folder
    // under HOME is used.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(PrefsStore::DefaultDataDir(), "/home/tester/.local/share/presidium");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefsStore::DefaultDataDir(), "/home/tester/.local/share/presidium");

    // A variable that was not set is removed again rather than left empty, so later tests see the
    // environment as it was.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(PrefsStore, InMemoryStoreKeepsValuesWithoutAFile) {
    auto store = PrefsStore::OpenInMemory();
    store->Set("k", std::int64_t{5});
    // Saving succeeds and clears the pending changes even though there is no file, so callers need
    // no special case for such a store.
    store->Save();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(*store->Find("k"), PrefValue(std::int64_t{5}));
    EXPECT_TRUE(store->FilePath().empty());
}

} // namespace
