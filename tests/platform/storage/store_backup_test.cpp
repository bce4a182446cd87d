/*
 * Tests the backup files made from a preference store and the JSON document that carries the same
 * entries as text. The backup tests write real store files into a temporary directory, copy them
 * with backups::Write and read them back through List and ReadChecked. The document tests work in
 * memory, passing the text from doc::Write, or altered and handmade versions of it, to doc::Read.
 * Bad input must end in a StoreError whose message names the fault, so the refusal tests compare
 * message fragments as well as the exception type.
 */
#include "platform/storage/StoreBackup.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "platform/storage/StorageTestUtil.h"
#include "platform/storage/StoreExport.h"

namespace backups = engine::backups;
namespace doc = engine::save_document;
using engine::PrefsStore;
using engine::PrefValue;
using engine::StoreError;
using testing::HasSubstr;

namespace {

using Clock = std::chrono::system_clock;

// 2027-01-02 08:00:00 UTC plus `seconds`.
Clock::time_point At(long seconds) {
    return Clock::from_time_t(1798876800) + std::chrono::seconds(seconds);
}

// The stream is a temporary, so the file is flushed and closed by the time this returns and can be
// read at once. Binary mode keeps the bytes exactly as given.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Keeps the order List returns and does not sort, so the tests can check that order.
std::vector<std::string> Names(const std::filesystem::path& dataDir) {
    std::vector<std::string> names;
    for (const auto& b : backups::List(dataDir))
        names.push_back(b.name);
    return names;
}

// A store in `dir` holding a few entries of every kind, saved.
void FillStore(const std::filesystem::path& dir) {
    auto store = PrefsStore::Open(dir);
    store->Set("coins", std::int64_t{1234567});
    store->Set("ratio", 0.125);
    store->Set("record", std::string(R"({"level":7,"name":"Mira Ödmark"})"));
    // Backups hold only committed entries, so without this save the tests that copy the file would
    // find none of these three.
    store->Save();
}

TEST(StoreBackup, OnlyNamesTheBackupsMakeAreBackupNames) {
    struct Case {
        const char* name;
        bool ok;
    };
    // The optional counter is accepted with one digit and with four, and refused when empty or six
    // digits long. Names with path parts must fail too, so that a name can't lead out of the
    // backup folder.
    const Case cases[] = {
        {"prefs-20270102-081500.sqlite3", true},
        {"prefs-20270102-081500-2.sqlite3", true},
        {"prefs-20270102-081500-9999.sqlite3", true},
        {"prefs-20270102-081500-.sqlite3", false},
        {"prefs-20270102-081500-123456.sqlite3", false},
        {"prefs-20271302-081500.sqlite3", false}, // month 13
        {"prefs-2027012-081500.sqlite3", false},
        {"prefs-20270102-081500.sqlite3.partial", false},
        {"../prefs.sqlite3", false},
        {"../backups/prefs-20270102-081500.sqlite3", false},
        {"/etc/passwd", false},
        {"prefs-20270102-081500.sqlite3/..", false},
        {"prefs.sqlite3", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backups::IsBackupName(c.name), c.ok) << c.name;
}

TEST(StoreBackup, AWrittenBackupHoldsTheCommittedEntriesAsOneFile) {
    TempDir dir;
    FillStore(dir.path());
    auto store = PrefsStore::Open(dir.path());
    store->Set("pending", std::int64_t{1}); // not committed: not in the backup
    // The store is still open here with "pending" set but unsaved, so the copy is taken while the
    // store is in use.
    const backups::Backup b = backups::Write(dir.path(), store->FilePath(), At(0));
    EXPECT_EQ(b.name, "prefs-20270102-080000.sqlite3");
    EXPECT_EQ(b.made, At(0));
    // SQLite can keep recent commits in a "-wal" file beside the database. A backup that needed
    // one would lose data when copied alone.
    EXPECT_FALSE(std::filesystem::exists(b.path.string() + "-wal"));

    const backups::Entries entries = backups::ReadChecked(b.path);
    // ASSERT rather than EXPECT, because the lines below index three elements and must not run on
    // a shorter list.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (std::pair<std::string, PrefValue>{"coins", std::int64_t{1234567}}));
    EXPECT_EQ(entries[1], (std::pair<std::string, PrefValue>{"ratio", 0.125}));
    EXPECT_EQ(std::get<std::string>(entries[2].second), R"({"level":7,"name":"Mira Ödmark"})");
    // The store goes on as before.
    store->Save();
    EXPECT_NE(store->Find("pending"), nullptr);
}

TEST(StoreBackup, TheFiveNewestAreKeptInTheOrderTheyWereMade) {
    TempDir dir;
    FillStore(dir.path());
    const auto file = dir / PrefsStore::kFileName;
    // Eleven in one second (names -2 .. -11, where "-10" must sort after "-9"), then one later.
    for (int i = 0; i < 11; ++i)
        backups::Write(dir.path(), file, At(0));
    // The first write has no counter and the next ten get -2 to -11, so keeping five leaves -7 to
    // -11. Sorted as plain text, "-10" and "-11" would come before "-7" and the wrong files would
    // count as oldest.
    EXPECT_THAT(Names(dir.path()),
                testing::ElementsAre("prefs-20270102-080000-7.sqlite3", "prefs-20270102-080000-8.sqlite3",
                                     "prefs-20270102-080000-9.sqlite3", "prefs-20270102-080000-10.sqlite3",
                                     "prefs-20270102-080000-11.sqlite3"));
    // One day later, so the date part alone makes this the newest. It would be the sixth backup,
    // so the count below holds only if an older one is removed.
    backups::Write(dir.path(), file, At(86400));
    EXPECT_EQ(Names(dir.path()).back(), "prefs-20270103-080000.sqlite3");
    EXPECT_EQ(Names(dir.path()).size(), backups::kKept);
    // Other files in the folder are neither listed nor removed.
    WriteText(backups::Folder(dir.path()) / "notes.txt", "mine");
    backups::Write(dir.path(), file, At(86401));
    EXPECT_TRUE(std::filesystem::exists(backups::Folder(dir.path()) / "notes.txt"));
}

TEST(StoreBackup, AFailedBackupLeavesNothingAndKeepsTheOthers) {
    TempDir dir;
    FillStore(dir.path());
    backups::Write(dir.path(), dir / PrefsStore::kFileName, At(0));
    EXPECT_THROW(backups::Write(dir.path(), dir / "missing.sqlite3", At(1)), StoreError);
    EXPECT_THAT(Names(dir.path()), testing::ElementsAre("prefs-20270102-080000.sqlite3"));
    // Walks the folder itself, because a name ending in ".partial" is not a backup name and a
    // leftover would not show up in List.
    for (const auto& e : std::filesystem::directory_iterator(backups::Folder(dir.path())))
        EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
}

TEST(StoreBackup, AFileThatIsNoWholeStoreIsRefusedWithItsFault) {
    TempDir dir;
    FillStore(dir.path());
    const backups::Backup good = backups::Write(dir.path(), dir / PrefsStore::kFileName, At(0));
    std::ifstream in(good.path, std::ios::binary);
    // Braces matter here: with parentheses this line would declare a function instead of reading
    // the file.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    const auto garbage = dir / "garbage";
    WriteText(garbage, std::string(8192, 'x'));
    const auto truncated = dir / "truncated";
    // Keeps the first 4196 bytes, so SQLite's file header survives and the fault lies in the
    // missing rest. That is why the expected message differs from the one for garbage.
    WriteText(truncated, bytes.substr(0, 4096 + 100));
    const auto foreign = dir / "foreign";
    {
        // A sound SQLite database with someone else's table, so the refusal has to come from
        // looking at the contents.
        sqlite3* db = nullptr;
        sqlite3_open(foreign.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE scores(name, points)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const auto link = dir / "link";
    // The target is a good backup, so only the link itself can be the reason for refusal.
    std::filesystem::create_symlink(good.path, link);

    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    const Case cases[] = {
        {garbage, "not a whole Presidium store"},
        {truncated, "damaged"},
        {foreign, "not a Presidium store"},
        {link, "not a file"},
        {dir / "absent", "not a file"},
    };
    // ADD_FAILURE does not stop the loop, so one wrongly accepted file doesn't hide the others. An
    // exception of another type is not caught here and fails the test.
    for (const Case& c : cases) {
        try {
            backups::ReadChecked(c.file);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.file;
        }
    }
}

TEST(SaveDocument, EveryKindOfEntryComesBackAsItWas) {
    // Values that a careless JSON round trip would change: the 64-bit limits don't fit a double
    // exactly, infinity has no JSON number, and 2.0 could come back as an integer.
    const backups::Entries entries = {
        {"big", std::numeric_limits<std::int64_t>::max()},
        {"small", std::numeric_limits<std::int64_t>::min()},
        {"third", 1.0 / 3.0},
        {"huge", std::numeric_limits<double>::infinity()},
        {"minus huge", -std::numeric_limits<double>::infinity()},
        {"whole real", 2.0},
        {"record", std::string("{\"a\":\"\\\"quoted\\\" \\u00e9\",\"b\":[1,2]}\n\ttab")},
        {"empty", std::string()},
    };
    const std::string text = doc::Write(entries, "2027-01-02T08:00:00Z");
    const backups::Entries back = doc::Read(text);
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].first, entries[i].first);
        EXPECT_EQ(back[i].second, entries[i].second) << entries[i].first;
        // Names the entry whose kind changed, such as a real 2.0 read back as the integer 2.
        EXPECT_EQ(back[i].second.index(), entries[i].second.index()) << entries[i].first;
    }
    // Laid out differently by an editor, the same entries still read.
    const auto reindented = nlohmann::ordered_json::parse(text).dump();
    EXPECT_EQ(doc::Read(reindented).size(), entries.size());
}

TEST(SaveDocument, DamagedOrForeignDocumentsAreRefusedWithAReason) {
    const std::string good = doc::Write({{"coins", std::int64_t{5}}, {"name", std::string("x")}}, "now");
    // Each call parses a fresh copy of the good document, so edits don't add up. The checksum is
    // left as it was, so changing the value 5 to 5000000 makes it stale.
    auto edited = [&](auto&& change) {
        auto j = nlohmann::ordered_json::parse(good);
        change(j);
        return j.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The nested case carries a checksum that was never worked out, yet must be refused for its
    // depth, so the depth has to be checked before the checksum is.
    const Case cases[] = {
        {"empty", "", "not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "not JSON"},
        {"an array", "[1,2,3]", "not a Presidium saved game"},
        {"another game's", edited([](auto& j) { j["format"] = "other-save"; }), "not a Presidium saved game"},
        {"no version", edited([](auto& j) { j.erase("version"); }), "format version"},
        {"newer", edited([](auto& j) { j["version"] = 2; }), "newer version"},
        {"a changed value", edited([](auto& j) { j["entries"][0]["value"] = 5000000; }), "checksum"},
        {"an entry taken out", edited([](auto& j) { j["entries"].erase(1); }), "checksum"},
        {"no checksum", edited([](auto& j) { j.erase("checksum"); }), "no checksum"},
        {"no entries", edited([](auto& j) { j.erase("entries"); }), "no list of entries"},
        // Deep enough to exhaust the stack of a recursive walk over the entries.
        {"nested without end",
         R"({"format":"presidium-save","version":1,"checksum":"crc32:0","entries":[{"key":"a","value":)" +
             std::string(1000000, '[') + std::string(1000000, ']') + "}]}",
         "nested"},
    };
    for (const Case& c : cases) {
        try {
            doc::Read(c.text);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.what;
        }
    }
}

TEST(SaveDocument, EntriesOfTheWrongShapeAreRefusedEvenWithAMatchingChecksum) {
    using json = nlohmann::ordered_json;
    // A document put together by hand, with its checksum worked out as the game does.
    auto withEntries = [](json entries) {
        json d = {{"format", "presidium-save"}, {"version", 1}, {"exported", "now"}};
        // Worked out before the entries are moved away below. The number is padded to eight hex
        // digits, so 0x1a2b becomes "crc32:00001a2b". Key order affects the dump and so the
        // checksum, hence ordered_json.
        d["checksum"] = fmt::format("crc32:{:08x}", doc::Crc32(entries.dump()));
        d["entries"] = std::move(entries);
        return d.dump();
    };
    struct Case {
        const char* what;
        json entries;
        const char* says;
    };
    // The unsigned value is 2^64 - 1, above the signed limit of 2^63 - 1; converted unchecked it
    // would turn into -1. An empty list has its own message, distinct from the one for a missing
    // list.
    const Case cases[] = {
        {"a key twice",
         json::array({{{"key", "a"}, {"type", "integer"}, {"value", 1}}, {{"key", "a"}, {"type", "integer"}, {"value", 2}}}),
         "twice"},
        {"a text as an integer", json::array({{{"key", "a"}, {"type", "integer"}, {"value", "1"}}}), "whole number"},
        {"an unsigned too large", json::array({{{"key", "a"}, {"type", "integer"}, {"value", 18446744073709551615u}}}),
         "out of range"},
        {"an unknown type", json::array({{{"key", "a"}, {"type", "blob"}, {"value", "1"}}}), "unknown type"},
        {"no key", json::array({{{"type", "text"}, {"value", "1"}}}), "no key"},
        {"an empty key", json::array({{{"key", ""}, {"type", "text"}, {"value", "1"}}}), "empty key"},
        {"nothing at all", json::array(), "no entries"},
    };
    for (const Case& c : cases) {
        try {
            // The checksum matches in every case, so a refusal can only come from the checks on
            // the entries themselves.
            doc::Read(withEntries(c.entries));
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const StoreError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.what;
        }
    }
}

} // namespace
