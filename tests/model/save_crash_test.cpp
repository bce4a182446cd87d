/*
 * Kills a writing process with SIGKILL at varying moments and checks that the store it leaves
 * still opens, parses and passes SQLite's integrity check. Each round forks a child that keeps
 * saving; a pipe tells the parent that one save is complete, after which it waits briefly, kills
 * the child and inspects the folder. The rounds share that folder, so each writer continues the
 * record of the one before.
 */
#include <csignal>
#include <random>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/GameData.h"
#include "model/ModelTestUtil.h"
#include "platform/storage/Json.h"
#include "platform/storage/PrefsStore.h"

namespace {

// The writer: continues the saved record, raising its level by one per save,
// and reports the first save through the pipe. The level is a counter here, read
// as stored (the game's read would hold it at the highest player level).
[[noreturn]] void SaveForever(const std::filesystem::path& dir, int ready) {
    IPlayerPrefs::Open(dir);
    auto g = IPlayerPrefs::Get<GameData>(ThemeResource::Require().CurrentTheme()->dataName);
    if (!g) g = std::make_shared<GameData>();
    std::mt19937_64 rng(static_cast<std::uint64_t>(getpid()));
    for (bool first = true;; first = false) {
        g->level += 1;
        g->coin.key = static_cast<std::int64_t>(rng());
        g->coin.masked = static_cast<double>(rng() % 1000000) / 7.0;
        g->board->data[rng() % 16]->Set(static_cast<int>(rng() % 12), Square::Type::Active);
        if (rng() % 8 == 0) g->board->AddSquare(1);
        g->Save();
        IPlayerPrefs::Save();
        if (first) {
            const char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(3);
        }
    }
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            // Zero lets sqlite3_exec go on to further rows, so several findings are joined; a
            // sound file yields the single row "ok".
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

class SaveCrashTest : public ModelTest {};

TEST_F(SaveCrashTest, AWriterKilledAtAnyMomentLeavesAStoreThatOpensAndParses) {
    // The folder admits one opener at a time, and an open SQLite connection must not be carried
    // across fork.
    IPlayerPrefs::Close();
    std::mt19937 rng(2024);
    int lastLevel = 0;
    for (int round = 0; round < 40; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(dir.path(), pipeFds[1]);
        }
        // With the parent's write end closed, a child that dies early makes read return 0; left
        // open, it would block forever.
        close(pipeFds[1]);
        char byte = 0;
        ASSERT_EQ(read(pipeFds[0], &byte, 1), 1) << "writer died before saving";
        close(pipeFds[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto store = engine::PrefsStore::Open(dir.path());
        const auto* text = store->Find("THEME_ALPHA");
        ASSERT_NE(text, nullptr) << "round " << round;
        GameData g;
        ASSERT_NO_THROW(engine::FromJsonText(std::get<std::string>(*text), g)) << "round " << round;
        // Every committed save survives the kill.
        EXPECT_GT(g.level, lastLevel) << "round " << round;
        // The next writer starts from this level and commits at least one more before it can be
        // killed, so the level must grow each round.
        lastLevel = g.level;
        store.reset();
        ASSERT_EQ(IntegrityCheck(dir / engine::PrefsStore::kFileName), "ok") << "round " << round;
    }
    IPlayerPrefs::Open(dir.path());
}

} // namespace
