// What the procedural pictures cost. The first frame of a board needs 16
// figures, the area's background, board and tile, and the name plates; the
// whole start must fit in 300 ms with everything else.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"

namespace {

using content::art::ArtCatalog;
using content::art::ArtLibrary;

const ArtCatalog& Catalog() {
    // Loaded on the first call and shared from then on. Each benchmark here calls Catalog() before
    // its timed loop, so reading the assets is not part of a measurement.
    static const ArtCatalog catalog = content::art::LoadArtCatalog(PRESIDIUM_ASSETS_DIR);
    return catalog;
}

void BM_BoardPictures(benchmark::State& state) {
    const std::string theme = Catalog().themes.at(0).id;
    for (auto _ : state) {
        // A new library for every pass, so pictures held by the last one cannot make this one
        // cheaper.
        ArtLibrary lib(Catalog());
        for (int level = 0; level < 16; ++level) {
            // The level wraps round the theme's presidents: with 12 of them, levels 12 to 15 ask
            // for 0 to 3 again, as a board with repeated pieces would.
            const auto& rig = lib.Rig(theme, level % static_cast<int>(Catalog().themes[0].presidents.size()));
            benchmark::DoNotOptimize(&rig);
        }
        for (const char* kind : {"bg", "board", "tile", "tile_glow"})
            benchmark::DoNotOptimize(lib.Get("area/" + theme + "/0/" + kind).rgba.data());
        for (int i = 0; i < 3; ++i)
            benchmark::DoNotOptimize(lib.Get("plate/" + std::to_string(i)).rgba.data());
    }
}
BENCHMARK(BM_BoardPictures)->Unit(benchmark::kMillisecond);

// The same pictures asked for in one go, drawn on several threads (wall time).
void BM_BoardPicturesPrefetched(benchmark::State& state) {
    const auto& t = Catalog().themes.at(0);
    std::vector<std::string> ids;
    // The same wrap as above, so a theme with fewer than 16 presidents puts some ids in the list
    // twice.
    for (int level = 0; level < 16; ++level)
        ids.push_back("president/" + t.id + "/" +
                      std::to_string(level % static_cast<int>(t.presidents.size())) + "/pose");
    for (const char* kind : {"bg", "board", "tile", "tile_glow"})
        ids.push_back("area/" + t.id + "/0/" + kind);
    for (int i = 0; i < 3; ++i)
        ids.push_back("plate/" + std::to_string(i));
    for (auto _ : state) {
        ArtLibrary lib(Catalog());
        lib.Prefetch(ids, static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(&lib.Rig(t.id, 15));
    }
}
// The argument is the number handed to Prefetch, here 2, 4 and 8. Real time is reported because
// work done on other threads does not show in the calling thread's CPU time.
BENCHMARK(BM_BoardPicturesPrefetched)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Picture(benchmark::State& state, const std::string& kind) {
    const std::string theme = Catalog().themes.at(0).id;
    // Only "icon" names a president's picture, at index 5 of the first theme; another kind is
    // taken as a picture of the theme's area 0, so "bg" becomes "area/", the theme's id and
    // "/0/bg".
    std::string id = kind == "icon" ? "president/" + theme + "/5/icon" : "area/" + theme + "/0/" + kind;
    // Built once outside the loop, so that the timing holds Render and not the making of a
    // library.
    ArtLibrary lib(Catalog());
    for (auto _ : state)
        benchmark::DoNotOptimize(lib.Render(id).rgba.data());
}
BENCHMARK_CAPTURE(BM_Picture, background, std::string("bg"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, board, std::string("board"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, tile, std::string("tile"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Picture, president_icon, std::string("icon"))->Unit(benchmark::kMillisecond);

void BM_PresidentRig(benchmark::State& state) {
    const auto& t = Catalog().themes.at(0);
    int level = static_cast<int>(t.presidents.size()) - 1; // the grandest figure has the most parts
    for (auto _ : state) {
        ArtLibrary lib(Catalog());
        benchmark::DoNotOptimize(&lib.Rig(t.id, level));
    }
}
BENCHMARK(BM_PresidentRig)->Unit(benchmark::kMillisecond);

void BM_InterfaceSkin(benchmark::State& state) {
    // Serves only to list the ids before timing starts; the timed passes draw from libraries of
    // their own.
    ArtLibrary probe(Catalog());
    std::vector<std::string> ui;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test: "ui/x" is taken and "area/ui/x" is not.
    for (const auto& id : probe.Ids())
        if (id.rfind("ui/", 0) == 0) ui.push_back(id);
    for (auto _ : state) {
        ArtLibrary lib(Catalog());
        for (const auto& id : ui)
            benchmark::DoNotOptimize(lib.Get(id).rgba.data());
    }
}
BENCHMARK(BM_InterfaceSkin)->Unit(benchmark::kMillisecond);

} // namespace
