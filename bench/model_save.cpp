// The save path of the progress record: serialise a full 16-cell record, put
// it in the store (SetString), commit (Save), beside raw SQLite writing the
// same bytes with one prepared statement in one transaction.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
#include "model/ModelAssets.h"
#include "model/ThemeResource.h"
#include "platform/storage/Json.h"

namespace {

std::filesystem::path MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "presidium-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A record as it looks in play: every cell holds a piece, coins are scrambled.
GameData FullRecord() {
    GameData g;
    for (int i = 0; i < 16; ++i)
        *g.board->data[static_cast<std::size_t>(i)] = Square(i % 12, Square::Type::Active);
    g.level = 23;
    g.currentExp = 1234567;
    g.timeLevel = 17;
    g.characterLevel = 6;
    g.incomeLevel = 12;
    g.coin = SecuredDouble(123456789.25);
    return g;
}

class Store {
  public:
    Store() : dir_(MakeDir()) {
        IPlayerPrefs::Open(dir_);
        ModelAssets::EnsureRegistered();
    }
    ~Store() {
        IPlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }

  private:
    std::filesystem::path dir_;
};

void BM_SerialiseRecord(benchmark::State& state) {
    GameData g = FullRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ToJsonText(g));
}
BENCHMARK(BM_SerialiseRecord);

// GameData::Save (serialise + SetString) then IPlayerPrefs::Save (the commit).
void BM_SaveRecordAndCommit(benchmark::State& state) {
    Store store;
    GameData g = FullRecord();
    double coins = 1;
    for (auto _ : state) {
        g.coin = SecuredDouble(coins += 7);
        g.Save();
        IPlayerPrefs::Save();
    }
}
BENCHMARK(BM_SaveRecordAndCommit);

// The same save of a record that does not change, beside BM_RawSqliteWrite.
void BM_SaveUnchangedRecordAndCommit(benchmark::State& state) {
    Store store;
    GameData g = FullRecord();
    for (auto _ : state) {
        g.Save();
        IPlayerPrefs::Save();
    }
}
BENCHMARK(BM_SaveUnchangedRecordAndCommit);

// The tail of the save path: saves timed one by one, 1000 a round; the
// counters are the worst round's 99th percentile and the worst save, in
// microseconds. The argument is the pause between saves in microseconds (not
// timed): 0 is a burst that never lets the background checkpoint catch up,
// so the log reaches its hard limit and the saving thread checkpoints itself;
// 2000 is still far denser than play, where saves are seconds apart.
void BM_SaveLatencyTail(benchmark::State& state) {
    Store store;
    GameData g = FullRecord();
    const auto pause = std::chrono::microseconds(state.range(0));
    std::vector<double> micros(1000);
    double p99 = 0, worst = 0, coins = 1;
    for (auto _ : state) {
        for (double& us : micros) {
            g.coin = SecuredDouble(coins += 7);
            const auto start = std::chrono::steady_clock::now();
            g.Save();
            IPlayerPrefs::Save();
            us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
        std::sort(micros.begin(), micros.end());
        p99 = std::max(p99, micros[micros.size() * 99 / 100]);
        worst = std::max(worst, micros.back());
    }
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = worst;
}
BENCHMARK(BM_SaveLatencyTail)->Arg(0)->Arg(2000)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The commit alone, with one pending record.
void BM_CommitOnly(benchmark::State& state) {
    Store store;
    const std::string text = engine::ToJsonText(FullRecord());
    const std::string key = ThemeResource::Require().CurrentTheme()->dataName;
    for (auto _ : state) {
        state.PauseTiming();
        IPlayerPrefs::SetString(key, text);
        state.ResumeTiming();
        IPlayerPrefs::Save();
    }
}
BENCHMARK(BM_CommitOnly);

// Raw SQLite, same settings: BEGIN, one upsert, COMMIT, of `variants` texts
// in turn. With one, the text never changes, SQLite finds the row as it was and
// the commit writes no page; with several, whose coins differ as
// BM_SaveRecordAndCommit's do, every commit writes the page to the log.
void RawSqliteWrite(benchmark::State& state, int variants) {
    const auto dir = MakeDir();
    sqlite3* db = nullptr;
    sqlite3_open((dir / "raw.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *begin, *upsert, *commit;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    std::vector<std::string> texts;
    GameData g = FullRecord();
    for (int i = 0; i < variants; ++i) {
        if (i > 0) g.coin = SecuredDouble(123456789.25 + 7 * i);
        texts.push_back(engine::ToJsonText(g));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next];
        next = next + 1 == texts.size() ? 0 : next + 1;
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(upsert, 1, "THEME", -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
        sqlite3_reset(commit);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
    std::filesystem::remove_all(dir);
}

// The same bytes as the save path: one record text, written again and again.
void BM_RawSqliteWrite(benchmark::State& state) {
    RawSqliteWrite(state, 1);
}
BENCHMARK(BM_RawSqliteWrite);

// Records that change at every write, as the game's do.
void BM_RawSqliteWriteChanging(benchmark::State& state) {
    RawSqliteWrite(state, 64);
}
BENCHMARK(BM_RawSqliteWriteChanging);

} // namespace
