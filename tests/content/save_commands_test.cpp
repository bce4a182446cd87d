/*
 * Runs the save tools for listing, restoring, exporting and importing in-process on real stores in
 * a temporary folder, and checks their exit code, printed text and effect on disk. The fixture
 * saves a store with two entries; a test then typically makes a backup or an export, changes or
 * damages the store, runs a tool through Capture and compares stored values, raw bytes or the list
 * of backups. An open PrefsStore holds the store against the tools, so the fixture's helpers close
 * theirs before they return, and a test keeps one open only to play a running game. A refusal
 * shows as exit code 1 with a reason on the error stream. One test covers the command-line options
 * that select these tools.
 */
#include "content/SaveCommands.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/GameOptions.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/storage/StoreBackup.h"
#include "platform/storage/StoreExport.h"

namespace fs = std::filesystem;
using engine::PrefsStore;
using testing::HasSubstr;

namespace {

// What one tool printed on each stream, and its exit code.
struct ToolRun {
    // Starts at a value that is neither the 0 nor the 1 the tests expect, so a run that was not
    // made cannot pass for a result.
    int code = -1;
    std::string out;
    std::string err;
};

// Reads back what was written through the same stream, hence the rewind from the end. It also
// closes the stream, so the caller must not use it afterwards; for a tmpfile, closing deletes the
// file.
std::string Slurp(std::FILE* f) {
    std::rewind(f);
    std::string s;
    // The int keeps EOF apart from a byte of value 0xFF, which a char could confuse with it.
    for (int c; (c = std::fgetc(f)) != EOF;)
        s += static_cast<char>(c);
    std::fclose(f);
    return s;
}

// Gives the tool two temporary files in place of the standard streams and reads them once it has
// returned. It is a template so that the tests can pass lambdas with auto* parameters.
template <class F> ToolRun Capture(F&& tool) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ToolRun r;
    r.code = tool(out, err);
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

// Reads the whole file unchanged. One that cannot be opened gives an empty string, just like an
// empty file, so a comparison with known content also proves that the file is there.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Everything a test makes lies under root_, with the store in data_ below it. Exports, second
// stores and links can thus sit beside the store's folder and still go when root_ is removed.
class SaveCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("presidium-save-commands-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run that was cut short may carry
        // this very name.
        fs::remove_all(root_);
        fs::create_directories(root_);
        data_ = root_ / "data";
        auto store = PrefsStore::Open(data_);
        store->Set("coins", std::int64_t{900});
        store->Set("record", std::string(R"({"level":3})"));
        store->Save();
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Stored(const fs::path& dataDir, const std::string& key) {
        auto store = PrefsStore::Open(dataDir);
        const engine::PrefValue* v = store->Find(key);
        if (!v) return "<none>";
        if (const auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
        return std::get<std::string>(*v);
    }
    // Opens, saves and closes in one call, which leaves the store free for the tool that runs
    // next.
    void Set(const std::string& key, std::int64_t value) {
        auto store = PrefsStore::Open(data_);
        store->Set(key, value);
        store->Save();
    }

    fs::path root_;
    fs::path data_;
};

TEST_F(SaveCommandsTest, ARestoredBackupReplacesTheStoreWhichIsBackedUpFirst) {
    // Taken while coins is still 900; the next step sets 5, so the value read after the restore
    // tells which state won.
    const auto first = engine::backups::Write(data_, data_ / PrefsStore::kFileName, std::chrono::system_clock::now());
    Set("coins", 5);
    const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, first.name, o, e); });
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("restored backup " + first.name));
    EXPECT_EQ(Stored(data_, "coins"), "900");
    // The store as it was (5 coins) is the newest backup now.
    const auto all = engine::backups::List(data_);
    // One backup is the test's own and the other was made by the restore. The list runs from
    // oldest to newest, so back() is the restore's.
    ASSERT_EQ(all.size(), 2u);
    const auto kept = engine::backups::ReadChecked(all.back().path);
    EXPECT_THAT(kept, testing::Contains(std::pair<std::string, engine::PrefValue>{"coins", std::int64_t{5}}));

    const ToolRun list = Capture([&](auto* o, auto* e) { return save_commands::ListBackups(data_, o, e); });
    EXPECT_THAT(list.out, HasSubstr(first.name));
    EXPECT_THAT(list.out, HasSubstr(all.back().name));
}

TEST_F(SaveCommandsTest, ANameThatIsNoListedBackupChangesNothing) {
    // One real backup exists, so the names below are refused for not matching it and not because
    // the list is empty.
    engine::backups::Write(data_, data_ / PrefsStore::kFileName, std::chrono::system_clock::now());
    // A store elsewhere that a name leading out of the folder could reach.
    const fs::path other = root_ / "other";
    {
        // This store is valid, so a restore that followed the path would succeed and set coins to
        // 1.
        auto store = PrefsStore::Open(other);
        store->Set("coins", std::int64_t{1});
        store->Save();
    }
    const std::string before = Bytes(data_ / PrefsStore::kFileName);
    // Taken from the backups folder, ../../other/prefs.sqlite3 leads to the other store and
    // ../prefs.sqlite3 to the live one. The absolute path would replace the folder altogether when
    // joined with it. The last two are a well-formed name that is not on the list and an empty
    // one.
    const std::vector<std::string> names = {"../../other/prefs.sqlite3", "../prefs.sqlite3",
                                            (other / "prefs.sqlite3").string(), "prefs-20270102-080000.sqlite3", ""};
    for (const std::string& name : names) {
        const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, name, o, e); });
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_THAT(r.err, HasSubstr("is not one of the backups")) << name;
        EXPECT_THAT(r.err, HasSubstr("nothing was changed")) << name;
    }
    EXPECT_EQ(Bytes(data_ / PrefsStore::kFileName), before);
    // The count shows that the refusal came before the backup a restore makes of the current
    // store.
    EXPECT_EQ(engine::backups::List(data_).size(), 1u);
}

TEST_F(SaveCommandsTest, ADamagedBackupIsRefusedAndTheStoreKept) {
    const auto b = engine::backups::Write(data_, data_ / PrefsStore::kFileName, std::chrono::system_clock::now());
    const std::string whole = Bytes(b.path);
    // Half the file and ten bytes more keeps the SQLite header but ends in the middle of a page,
    // so a look at the header alone would not find the damage.
    std::ofstream(b.path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2 + 10);
    const std::string before = Bytes(data_ / PrefsStore::kFileName);
    const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, b.name, o, e); });
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("cannot restore"));
    EXPECT_EQ(Bytes(data_ / PrefsStore::kFileName), before);
    EXPECT_EQ(engine::backups::List(data_).size(), 1u); // no backup of the store made for nothing
}

TEST_F(SaveCommandsTest, AnExportImportsIntoAnotherFolderWhole) {
    const fs::path file = root_ / "save.json";
    const ToolRun ex = Capture([&](auto* o, auto* e) { return save_commands::Export(data_, file, o, e); });
    ASSERT_EQ(ex.code, 0) << ex.err;
    EXPECT_THAT(ex.out, HasSubstr("exported 2 entries"));
    // This folder does not exist yet; the import has to make it along with the store.
    const fs::path fresh = root_ / "fresh";
    const ToolRun im = Capture([&](auto* o, auto* e) { return save_commands::Import(fresh, file, o, e); });
    ASSERT_EQ(im.code, 0) << im.err;
    EXPECT_EQ(Stored(fresh, "coins"), "900");
    EXPECT_EQ(Stored(fresh, "record"), R"({"level":3})");
    // Importing over a saved game keeps that one as a backup; keys the document lacks go.
    Set("extra", 1);
    // The store now has the key extra, which the document lacks, so a merge in place of a
    // replacement would leave it behind.
    const ToolRun again = Capture([&](auto* o, auto* e) { return save_commands::Import(data_, file, o, e); });
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(Stored(data_, "extra"), "<none>");
    EXPECT_THAT(again.out, HasSubstr("kept as backup"));
    ASSERT_EQ(engine::backups::List(data_).size(), 1u);
}

TEST_F(SaveCommandsTest, ABadImportFileIsRefusedBeforeTheStoreIsTouched) {
    const fs::path file = root_ / "save.json";
    ASSERT_EQ(Capture([&](auto* o, auto* e) { return save_commands::Export(data_, file, o, e); }).code, 0);
    std::string text = Bytes(file);
    // 900 is the value of coins. Swapping in another whole number leaves valid JSON of the right
    // shape, so it is the checksum that has to give the change away.
    const auto at = text.find("900");
    ASSERT_NE(at, std::string::npos);
    const fs::path tampered = root_ / "tampered.json";
    std::ofstream(tampered, std::ios::binary) << text.replace(at, 3, "999999999");
    const fs::path foreign = root_ / "foreign.json";
    // Sound JSON with a coins key, yet without this format's marks, so parsing alone must not be
    // enough.
    std::ofstream(foreign, std::ios::binary) << R"({"name":"another game","coins":5})";
    const fs::path cut = root_ / "cut.json";
    // Cut off after 100 bytes, as a broken copy would be.
    std::ofstream(cut, std::ios::binary) << Bytes(file).substr(0, 100);

    // Set after the export, so the store and the document differ: an import that went through by
    // mistake would turn 7 back into 900.
    Set("coins", 7);
    const std::string before = Bytes(data_ / PrefsStore::kFileName);
    for (const fs::path& bad : {tampered, foreign, cut, root_ / "absent.json", root_}) {
        const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Import(data_, bad, o, e); });
        EXPECT_EQ(r.code, 1) << bad;
        EXPECT_THAT(r.err, HasSubstr("nothing was changed")) << bad;
    }
    EXPECT_EQ(Bytes(data_ / PrefsStore::kFileName), before);
    // A backup is due only when the store is about to be replaced, so a refused file must leave
    // none.
    EXPECT_TRUE(engine::backups::List(data_).empty());
}

TEST_F(SaveCommandsTest, AnImportRefusalSaysWhatTheFileIsAndShowsItsBytesEscaped) {
    using json = nlohmann::ordered_json;
    // A key twice, named with bytes that would drive a terminal, under a checksum that matches.
    const std::string key = "\x1b]0;owned\x07\x1b[2J";
    // The values differ, 1 and 2, so taking either entry would silently drop the other.
    const json entries = json::array({{{"key", key}, {"type", "integer"}, {"value", 1}},
                                      {{"key", key}, {"type", "integer"}, {"value", 2}}});
    // The ordered JSON type keeps keys as inserted, so the entries serialize in the same order for
    // the checksum and in the file.
    json d = {{"format", "presidium-save"}, {"version", 1}, {"exported", "now"}};
    // The checksum is worked out over the compact dump of the entries. It has to match, or the
    // file would be refused for that and the doubled key would not be reached.
    d["checksum"] = fmt::format("crc32:{:08x}", engine::save_document::Crc32(entries.dump()));
    d["entries"] = entries;
    const fs::path twice = root_ / "twice.json";
    std::ofstream(twice, std::ios::binary) << d.dump();
    const fs::path pipe = root_ / "pipe.json";
    // Opening a pipe for reading normally waits for a writer, and there is none here: an import
    // that opened it that way before checking its kind would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string before = Bytes(data_ / PrefsStore::kFileName);

    struct Case {
        fs::path file;
        const char* says;
    };
    // The expected text for the doubled key holds the escape bytes spelled out as \x1b and \x07.
    // /dev/zero has no end, so it must be refused by its kind and not by its content.
    const Case cases[] = {
        {twice, "\\x1b]0;owned\\x07\\x1b[2J\" is there twice"},
        {root_, "is a folder"},
        {pipe, "not a plain file"},
        {"/dev/zero", "not a plain file"},
        {root_ / "absent.json", "there is no such file"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Import(data_, c.file, o, e); });
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_THAT(r.err, HasSubstr(c.says)) << c.file;
        // No raw escape byte may reach the error stream, whatever the file or its path held.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << c.file;
    }
    EXPECT_EQ(Bytes(data_ / PrefsStore::kFileName), before);
}

TEST_F(SaveCommandsTest, AnExportNeverWritesOverTheStoreOrIntoTheBackups) {
    const std::string before = Bytes(data_ / PrefsStore::kFileName);
    // The link's target does not exist, so writing through the link would create elsewhere.json,
    // which is checked for below.
    fs::create_symlink(root_ / "elsewhere.json", root_ / "link.json");
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0644), 0);
    // The second target names the store through an extra dot, so comparing path text would miss
    // that it is the same file. The rest are a file among the backups, the data folder itself, a
    // pipe and a link.
    for (const fs::path& target : {data_ / PrefsStore::kFileName, data_ / "." / PrefsStore::kFileName,
                                   data_ / "backups" / "x.json", data_, root_ / "pipe", root_ / "link.json"}) {
        const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Export(data_, target, o, e); });
        EXPECT_EQ(r.code, 1) << target;
        EXPECT_THAT(r.err, HasSubstr("cannot export")) << target;
    }
    EXPECT_EQ(Bytes(data_ / PrefsStore::kFileName), before);
    EXPECT_FALSE(fs::exists(root_ / "elsewhere.json"));
    // Still a pipe, so the export did not put a plain file in its place either.
    EXPECT_TRUE(fs::is_fifo(root_ / "pipe"));
    // Into a folder that does not exist: a clear line, nothing left behind.
    const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Export(data_, root_ / "no" / "x.json", o, e); });
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(root_ / "no"));
}

TEST_F(SaveCommandsTest, AnExportWritesThroughNoLinkPlantedBesideItsFile) {
    // Someone who can write where the document goes (a shared folder) links the
    // names a writer might work under to a file of the player's.
    const fs::path victim = root_ / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "keep me";
    const fs::path file = root_ / "save.json";
    // A writer that opened one of these fixed names for its unfinished work would follow the link
    // and overwrite the victim file.
    for (const char* beside : {".partial", ".tmp", "~"})
        fs::create_symlink(victim, file.string() + beside);
    const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Export(data_, file, o, e); });
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Bytes(victim), "keep me");
    // symlink_status looks at the path itself without following links, so this proves that the
    // export is a real file and not a link to one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_THAT(Bytes(file), HasSubstr("presidium-save"));
}

// Each tool that needs a value is refused without one, --backups is refused with one, and two
// tools on one line are refused together.
TEST(SaveToolOptions, TheToolsTakeTheirValueAndGoOneAtATime) {
    EXPECT_TRUE(ParseOptions({"--backups"}).listBackups);
    EXPECT_EQ(ParseOptions({"--restore", "prefs-20270102-080000.sqlite3"}).restoreName,
              "prefs-20270102-080000.sqlite3");
    EXPECT_EQ(ParseOptions({"--export=a.json"}).exportFile, "a.json");
    EXPECT_EQ(ParseOptions({"--import", "a.json", "--data-dir", "d"}).importFile, "a.json");
    // The first element spells out its type because the list's type is deduced from it; bare
    // braces have none to offer.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--restore"}, {"--export"}, {"--import="},
                                               {"--backups=1"}, {"--export", "a", "--import", "b"},
                                               {"--backups", "--restore", "x"}})
        EXPECT_THROW(ParseOptions(bad), OptionsError) << bad[0];
}

} // namespace

namespace {

TEST_F(SaveCommandsTest, AStoreInUseByAGameIsNeitherRestoredNorImportedNorExported) {
    // The backup and the export must exist before the game opens the store, since afterwards the
    // export itself would be refused.
    const auto b = engine::backups::Write(data_, data_ / PrefsStore::kFileName, std::chrono::system_clock::now());
    const fs::path file = root_ / "save.json";
    ASSERT_EQ(Capture([&](auto* o, auto* e) { return save_commands::Export(data_, file, o, e); }).code, 0);
    auto game = PrefsStore::Open(data_); // a running game holds the store
    // The game's store stays open across the three runs, and the initializers of an array are
    // evaluated in order.
    const ToolRun runs[] = {
        Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, b.name, o, e); }),
        Capture([&](auto* o, auto* e) { return save_commands::Import(data_, file, o, e); }),
        Capture([&](auto* o, auto* e) { return save_commands::Export(data_, root_ / "other.json", o, e); }),
    };
    for (const ToolRun& r : runs) {
        EXPECT_EQ(r.code, 1);
        EXPECT_THAT(r.err, HasSubstr("Another Presidium process"));
        // The reason is a sentence set inside a longer line, so its full stop must not end up in
        // front of a semicolon.
        EXPECT_THAT(r.err, testing::Not(HasSubstr(".;")));
    }
    // Still the one made at the top: the refused restore and import added none.
    EXPECT_EQ(engine::backups::List(data_).size(), 1u);
    EXPECT_FALSE(fs::exists(root_ / "other.json"));
}

} // namespace

namespace {

// A store the game refuses to open (damaged, or some other program's file) is
// what a player restores or imports to get away from: it is moved aside whole
// and the saved game is put in a new store.
TEST_F(SaveCommandsTest, ADamagedOrForeignStoreIsMovedAsideByARestoreOrAnImport) {
    // Both sources are made while the store is whole, because the rounds below wreck it again and
    // again.
    const auto b = engine::backups::Write(data_, data_ / PrefsStore::kFileName, std::chrono::system_clock::now());
    const fs::path file = root_ / "save.json";
    ASSERT_EQ(Capture([&](auto* o, auto* e) { return save_commands::Export(data_, file, o, e); }).code, 0);
    // A SQLite file begins with a fixed header text, and these repeated bytes do not, so the store
    // cannot be opened as a database.
    const std::string noise(8192, '\x5a');
    // Puts a valid database in the store's place whose prefs table has an additional note column.
    // The old file goes first, as sqlite3_open would otherwise open that one instead of making a
    // new one.
    const auto foreign = [this] {
        fs::remove(data_ / PrefsStore::kFileName);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((data_ / PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value, note TEXT)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        // Selects the tool: Restore from the backup when true, Import of the exported file when
        // false.
        bool restore;
        // Selects the bad store: noise with a log beside it when true, the foreign table when
        // false.
        bool damaged;
    };
    for (const Case c : {Case{"restore over noise", true, true}, Case{"import over noise", false, true},
                         Case{"restore over a foreign table", true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.damaged) {
            std::ofstream(data_ / PrefsStore::kFileName, std::ios::binary | std::ios::trunc) << noise;
            // With a log beside it, as a killed game leaves one: opening the file must not fold or delete it.
            std::ofstream(data_ / "prefs.sqlite3-wal", std::ios::binary | std::ios::trunc)
                << noise.substr(0, 600);
        } else {
            foreign();
        }
        const std::string before = Bytes(data_ / PrefsStore::kFileName);
        // Removes what the last round set aside, so that the search further down can find only
        // this round's file.
        for (const auto& entry : fs::directory_iterator(data_))
            if (entry.path().filename().string().starts_with("unreadable-")) fs::remove(entry.path());
        const ToolRun r =
            c.restore ? Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, b.name, o, e); })
                      : Capture([&](auto* o, auto* e) { return save_commands::Import(data_, file, o, e); });
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("the store that could not be read is kept as unreadable-prefs-"));
        // 900 is the value in both the backup and the export, so one check serves either tool.
        EXPECT_EQ(Stored(data_, "coins"), "900");
        fs::path aside;
        // The extension test skips the log that moved along: a name ending in .sqlite3-wal has the
        // extension .sqlite3-wal.
        for (const auto& entry : fs::directory_iterator(data_))
            if (entry.path().extension() == ".sqlite3" && entry.path().filename().string().starts_with("unreadable-"))
                aside = entry.path();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(Bytes(aside), before); // byte for byte
        // The log has to move under the matching name, because SQLite finds a log by adding -wal
        // to the name of its database.
        if (c.damaged) EXPECT_EQ(Bytes(aside.string() + "-wal"), noise.substr(0, 600));
        EXPECT_FALSE(fs::exists(data_ / "prefs.sqlite3-wal")); // the new store met no old log
    }
    EXPECT_EQ(engine::backups::List(data_).size(), 1u); // nothing unreadable among the backups

    // A log left without its file under the name a move would take is not replaced.
    for (const auto& entry : fs::directory_iterator(data_))
        if (entry.path().filename().string().starts_with("unreadable-")) fs::remove(entry.path());
    std::ofstream(data_ / PrefsStore::kFileName, std::ios::binary | std::ios::trunc) << noise;
    std::ofstream(data_ / "prefs.sqlite3-wal", std::ios::binary | std::ios::trunc) << noise.substr(0, 600);
    std::vector<fs::path> orphans;
    const auto now = std::chrono::system_clock::now();
    // The name for a moved store carries the time to the second, and the restore runs slightly
    // later than this loop. Covering now and the next two seconds, for example 080000, 080001 and
    // 080002, lets the clock tick over without missing the name.
    for (int s = 0; s < 3; ++s) {
        const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(s));
        std::tm tm{};
        // The stamp is in UTC, so local time would plant names that the restore does not try.
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        orphans.push_back(data_ / fmt::format("unreadable-prefs-{}.sqlite3-wal", stamp));
        std::ofstream(orphans.back(), std::ios::binary) << "orphan";
    }
    const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, b.name, o, e); });
    ASSERT_EQ(r.code, 0) << r.err;
    // With the plain name's log already there, the restore has to go on to a name with -1 added.
    EXPECT_THAT(r.out, HasSubstr("-1.sqlite3"));
    // Had the moved store taken an orphan's name, its own log would have replaced the orphan's
    // text.
    for (const fs::path& orphan : orphans)
        EXPECT_EQ(Bytes(orphan), "orphan") << orphan;
}

} // namespace

namespace {

// A damaged store is moved aside only where that is safe: one a running game
// holds (its lock), or one in a folder that cannot be written, refuses the
// tool and stays whole.
TEST_F(SaveCommandsTest, ADamagedStoreInUseOrInAReadOnlyFolderIsRefusedAndKeptWhole) {
    // Made while the store is whole, so both tools have a good source and can be refused only
    // because of the store or its folder.
    const auto b =
        engine::backups::Write(data_, data_ / PrefsStore::kFileName, std::chrono::system_clock::now());
    const fs::path file = root_ / "save.json";
    ASSERT_EQ(Capture([&](auto* o, auto* e) { return save_commands::Export(data_, file, o, e); }).code, 0);
    const fs::path store = data_ / PrefsStore::kFileName;
    const std::string noise(8192, '\x5a');
    std::ofstream(store, std::ios::binary | std::ios::trunc) << noise;
    // Runs both tools anew on each call and collects the results, so the two blocks below put them
    // through the same conditions.
    const auto tools = [&] {
        return std::vector<ToolRun>{
            Capture([&](auto* o, auto* e) { return save_commands::Restore(data_, b.name, o, e); }),
            Capture([&](auto* o, auto* e) { return save_commands::Import(data_, file, o, e); }),
        };
    };
    // Kept whole means three things: the same bytes in place, nothing moved aside, and no backup
    // beyond the one made above.
    const auto untouched = [&] {
        EXPECT_EQ(Bytes(store), noise);
        for (const auto& entry : fs::directory_iterator(data_))
            EXPECT_FALSE(entry.path().filename().string().starts_with("unreadable-")) << entry.path();
        EXPECT_EQ(engine::backups::List(data_).size(), 1u);
    };
    {
        SCOPED_TRACE("in use");
        // A game that took the store before it was damaged still holds its lock.
        const int held = ::open(store.c_str(), O_RDONLY | O_CLOEXEC);
        // An flock belongs to the open file description and not to the process, so the tool's own
        // opening of the file meets this lock as it would another process's. LOCK_NB makes a clash
        // fail at once instead of waiting.
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        for (const ToolRun& r : tools()) {
            EXPECT_EQ(r.code, 1);
            EXPECT_THAT(r.err, HasSubstr("Another Presidium process"));
            EXPECT_THAT(r.err, HasSubstr("nothing was changed"));
        }
        ::close(held);
        untouched();
    }
    {
        SCOPED_TRACE("read-only folder");
        ReadOnlyFolder readOnly(data_);
        // Where the folder stays writable the refusal cannot be provoked, so the test is skipped
        // instead of failing.
        if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
        for (const ToolRun& r : tools()) {
            EXPECT_EQ(r.code, 1);
            EXPECT_THAT(r.err,
                        HasSubstr("cannot be written (read-only file or folder); nothing was changed"));
            // That text suits a game in play; a restore or import has no progress of its own to
            // lose.
            EXPECT_THAT(r.err, testing::Not(HasSubstr("progress could not be saved")));
        }
        readOnly.Release();
        untouched();
    }
}

// An export only reads: a folder on a read-only disk exports whole (its log
// too), nothing is made or changed there, and a running game still refuses it.
TEST_F(SaveCommandsTest, AnExportReadsAReadOnlyFolderWithoutChangingIt) {
    // A game killed in play leaves its latest saves in the log beside the file.
    auto killed = PrefsStore::Open(data_);
    // The store stays open on purpose: when the last connection closes, SQLite normally folds the
    // log into the main file and deletes it.
    killed->Set("coins", std::int64_t{1234});
    killed->Save();
    // Without a log at this point the copies below would not stand for a killed game, so the test
    // stops here.
    ASSERT_TRUE(fs::exists(data_ / "prefs.sqlite3-wal"));
    const fs::path copy = root_ / "copy";
    // Copied while the store is open, so the copy holds the main file, the log with the value
    // 1234, and the log's index.
    fs::copy(data_, copy, fs::copy_options::recursive);
    const fs::path noIndex = root_ / "no-index"; // copied without the log's index
    fs::copy(data_, noIndex, fs::copy_options::recursive);
    fs::remove(noIndex / "prefs.sqlite3-shm");
    // Closes the store, which must come after the two copies above and before the one below: plain
    // then has its saves in the main file.
    killed.reset();
    const fs::path plain = root_ / "plain"; // a folder the game left after a normal quit
    fs::copy(data_, plain, fs::copy_options::recursive);
    for (const fs::path& dir : {copy, plain}) {
        SCOPED_TRACE(dir.filename().string());
        // Maps file names to contents, so comparing it with the later map shows files added or
        // removed as well as bytes changed.
        std::map<std::string, std::string> before;
        for (const auto& entry : fs::directory_iterator(dir))
            before[entry.path().filename().string()] = Bytes(entry.path());
        ReadOnlyFolder readOnly(dir);
        if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
        // Written beside the folder, as nothing can be created inside it.
        const fs::path out = root_ / (dir.filename().string() + ".json");
        const ToolRun r = Capture([&](auto* o, auto* e) { return save_commands::Export(dir, out, o, e); });
        readOnly.Release();
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("exported 2 entries"));
        const auto imported = root_ / ("from-" + dir.filename().string());
        // The result is checked by importing it into a new folder. Opening the read-only copy as a
        // store could itself change the files that are compared below.
        ASSERT_EQ(Capture([&](auto* o, auto* e) { return save_commands::Import(imported, out, o, e); }).code,
                  0);
        // In the killed game's copy 1234 comes from the log, so an export that read only the main
        // file would miss it.
        EXPECT_EQ(Stored(imported, "coins"), "1234");
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(dir))
            after[entry.path().filename().string()] = Bytes(entry.path());
        EXPECT_EQ(after, before);
    }
    {
        // The log's index cannot be made there: said so, nothing is made.
        ReadOnlyFolder readOnly(noIndex);
        // The log is there but its index was deleted, and SQLite would have to create that index
        // in this folder to read the log.
        const ToolRun r =
            Capture([&](auto* o, auto* e) { return save_commands::Export(noIndex, root_ / "n.json", o, e); });
        EXPECT_EQ(r.code, 1);
        EXPECT_THAT(r.err,
                    HasSubstr("cannot be read without its index (-shm) in a folder that cannot be written"));
        readOnly.Release();
        EXPECT_FALSE(fs::exists(noIndex / "prefs.sqlite3-shm"));
        // A failed export must not leave an empty or partial document at its target.
        EXPECT_FALSE(fs::exists(root_ / "n.json"));
    }
    // A folder that does not exist is not made.
    const ToolRun none = Capture(
        [&](auto* o, auto* e) { return save_commands::Export(root_ / "none", root_ / "n.json", o, e); });
    EXPECT_EQ(none.code, 1);
    EXPECT_THAT(none.err, HasSubstr("There is no saved game in"));
    // Opening a store can create its folder, as the fixture's setup relies on, so the export must
    // notice that there is no game before it opens one.
    EXPECT_FALSE(fs::exists(root_ / "none"));
}

} // namespace
