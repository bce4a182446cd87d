// The load path of the progress record: read it from the store and parse it
// into a new record, beside raw SQLite reading the same bytes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
#include "model/ModelAssets.h"
#include "model/ThemeResource.h"
#include "platform/storage/Json.h"
#include "platform/storage/PrefsStore.h"

namespace {

std::filesystem::path MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "presidium-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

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

// A data folder holding one saved record (and the store closed).
struct SavedFolder {
    SavedFolder() : dir(MakeDir()) {
        IPlayerPrefs::Open(dir);
        ModelAssets::EnsureRegistered();
        key = ThemeResource::Require().CurrentTheme()->dataName;
        FullRecord().Save();
        IPlayerPrefs::Close();
    }
    ~SavedFolder() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string key;
};

void BM_ParseRecord(benchmark::State& state) {
    const std::string text = engine::ToJsonText(FullRecord());
    for (auto _ : state) {
        GameData g;
        engine::FromJsonText(text, g);
        benchmark::DoNotOptimize(g.level);
    }
}
BENCHMARK(BM_ParseRecord);

// Theme.GameData as the game reads it: the text from the open store, parsed into a new record.
void BM_ReadAndParseFromOpenStore(benchmark::State& state) {
    SavedFolder folder;
    IPlayerPrefs::Open(folder.dir);
    const auto theme = ThemeResource::Require().CurrentTheme();
    for (auto _ : state)
        benchmark::DoNotOptimize(theme->GameData());
    IPlayerPrefs::Close();
}
BENCHMARK(BM_ReadAndParseFromOpenStore);

// The area of the saved progress, as each cell redraw asks for it: the record
// is read and parsed again only when the store has changed since the last ask.
void BM_AreaOfSavedProgress(benchmark::State& state) {
    SavedFolder folder;
    IPlayerPrefs::Open(folder.dir);
    const auto theme = ThemeResource::Require().CurrentTheme();
    for (auto _ : state)
        benchmark::DoNotOptimize(theme->BackgroundData());
    IPlayerPrefs::Close();
}
BENCHMARK(BM_AreaOfSavedProgress);

// Start of a run: open the store (lock, file, every entry into memory), read and parse the record.
void BM_OpenStoreReadAndParse(benchmark::State& state) {
    SavedFolder folder;
    for (auto _ : state) {
        auto store = engine::PrefsStore::Open(folder.dir);
        GameData g;
        engine::FromJsonText(std::get<std::string>(*store->Find(folder.key)), g);
        benchmark::DoNotOptimize(g.level);
    }
}
BENCHMARK(BM_OpenStoreReadAndParse);

// Raw SQLite on an open connection: one prepared SELECT of the same bytes.
void BM_RawSqliteRead(benchmark::State& state) {
    SavedFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder.dir / engine::PrefsStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, folder.key.data(), static_cast<int>(folder.key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("no row");
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        benchmark::DoNotOptimize(text);
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteRead);

// Raw SQLite from a cold connection: open, SELECT, close.
void BM_RawSqliteOpenAndRead(benchmark::State& state) {
    SavedFolder folder;
    const auto file = folder.dir / engine::PrefsStore::kFileName;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, folder.key.data(), static_cast<int>(folder.key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("no row");
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        benchmark::DoNotOptimize(text);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawSqliteOpenAndRead);

// The same, opened for writing as a store must be: the first connection makes
// the log and its index anew and the last one to close removes them (a
// read-only connection finds them where the previous one left them).
void BM_RawSqliteOpenWritableAndRead(benchmark::State& state) {
    SavedFolder folder;
    const auto file = folder.dir / engine::PrefsStore::kFileName;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, folder.key.data(), static_cast<int>(folder.key.size()), SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW) state.SkipWithError("no row");
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        benchmark::DoNotOptimize(text);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_RawSqliteOpenWritableAndRead);

} // namespace
