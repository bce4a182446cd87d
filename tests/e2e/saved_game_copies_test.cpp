/*
 * Checks that a saved game survives being moved and that the store is backed up. The first test
 * plays a script, stops, exports the store to a JSON file, imports it into a new directory, then
 * plays both stores from one seed and compares the records. The second counts the backups after a
 * fresh start, a played start and a run with no interval. Both rely on `dir_`, the directory whose
 * store a session plays, and stop a session before reading its store.
 */
#include <cstdio>

#include <gmock/gmock.h>

#include "E2eFixture.h"
#include "content/SaveCommands.h"
#include "platform/core/Random.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StoreBackup.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// Every entry of the store in `dir`, as text, in key order.
std::vector<std::string> EntriesIn(const fs::path& dir) {
    auto store = engine::PrefsStore::Open(dir);
    std::vector<std::string> out;
    for (const std::string& key : store->Keys()) {
        const engine::PrefValue* v = store->Find(key);
        std::string text = key + "=";
        // The text keeps the type apart as well as the value: an integer 5 gives "5" and a double
        // 5 gives "5.000000", so a number that changed type in the import fails the comparison.
        if (const auto* i = std::get_if<std::int64_t>(v))
            text += std::to_string(*i);
        else if (const auto* d = std::get_if<double>(v))
            text += std::to_string(*d);
        else
            text += std::get<std::string>(*v);
        out.push_back(std::move(text));
    }
    return out;
}

// Runs a save command with both its streams sent to a temporary file, which the system deletes on
// `fclose`, and hands back the exit code; 0 is success.
int Quietly(int (*tool)(const fs::path&, const fs::path&, std::FILE*, std::FILE*), const fs::path& dir,
            const fs::path& file) {
    std::FILE* sink = std::tmpfile();
    const int code = tool(dir, file, sink, sink);
    std::fclose(sink);
    return code;
}

const char* kPlay = "0.5 drag 0 1\n1.5 drag 2 3\n3 drag 1 3\n5 tap CharacterUpgradeButton\n";

} // namespace

TEST_F(GameTest, AnExportedGameImportedElsewherePlaysOnIdentically) {
    WithStore([this] {
        PlayedBefore();
        GameData d = RecordWith({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {9, 4}});
        d.SetCoin(SecuredDouble(40000.0));
        IPlayerPrefs::Set(firstTheme_, d);
    });
    Start(ParseScript(kPlay));
    // Six seconds, to run past the last scripted action at 5.
    session_->StepSeconds(6);
    Stop();

    const fs::path file = dir_ / "moved.json";
    ASSERT_EQ(Quietly(&save_commands::Export, dir_, file), 0);
    const fs::path original = dir_ / "original";
    const fs::path moved = dir_ / "moved";
    fs::create_directories(original);
    fs::copy_file(dir_ / engine::PrefsStore::kFileName, original / engine::PrefsStore::kFileName);
    ASSERT_EQ(Quietly(&save_commands::Import, moved, file), 0);
    ASSERT_EQ(EntriesIn(moved), EntriesIn(original));

    // The same play on both, from the same random state.
    std::vector<std::string> after[2];
    // Each store is played in its own directory by pointing `dir_` at it; `StoredRecord` then
    // reads that same one.
    const fs::path dirs[2] = {original, moved};
    const fs::path home = dir_;
    for (int i = 0; i < 2; ++i) {
        dir_ = dirs[i];
        // Seeded inside the loop: the second play would otherwise go on from wherever the first
        // left the generator.
        engine::Random::InitState(77);
        Start(ParseScript("1 drag 3 9\n2 drag 0 4\n4 tap TimeUpgradeButton\n"));
        session_->StepSeconds(8);
        Stop();
        auto record = StoredRecord();
        ASSERT_TRUE(record);
        after[i].push_back(engine::ToJsonText(*record));
    }
    dir_ = home;
    EXPECT_EQ(after[0], after[1]);
}

TEST_F(GameTest, EveryStartAndThenEachIntervalKeepsABackupOfTheStore) {
    // A fresh install has nothing to keep.
    Start();
    session_->StepSeconds(1);
    session_->WaitForBackup();
    Stop();
    EXPECT_TRUE(engine::backups::List(dir_).empty());

    WithStore([] { PlayedBefore(); });
    Start();
    session_->WaitForBackup();
    ASSERT_EQ(engine::backups::List(dir_).size(), 1u);
    const auto first = engine::backups::ReadChecked(engine::backups::List(dir_).front().path);
    EXPECT_THAT(first, testing::Contains(testing::Pair("FIRST_PLAY", engine::PrefValue(std::int64_t{1}))));
    session_->StepSeconds(2);
    Stop();
    EXPECT_EQ(engine::backups::List(dir_).size(), 1u); // the next one is a day away

    GameSession::Extra extra;
    extra.nullDevice = true;
    extra.backupEvery = std::chrono::milliseconds(0);
    session_ = std::make_unique<GameSession>(Options(), std::move(extra));
    // With an interval of zero a backup is due at every step; waiting for each lets it finish
    // before the next. Twenty is well over the number kept, so old ones must be dropped.
    for (int i = 0; i < 20; ++i) {
        session_->Step();
        session_->WaitForBackup();
    }
    Stop();
    // One a frame here, and never more than five kept.
    EXPECT_EQ(engine::backups::List(dir_).size(), engine::backups::kKept);
}
