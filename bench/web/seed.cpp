// Writes the whole-game benchmarks' played game (a full board, consent given,
// the rating prompt answered) into the data folder named on the command line,
// for the browser frame comparison (bench/web/frame.mjs) to play on both sides.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "../game_fixture.h"
#include "foundation/GameServices.h"
#include "platform/core/Runtime.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
        return 2;
    }
    engine::Runtime runtime;
    GameServices services;
    try {
        std::filesystem::create_directories(argv[1]);
        bench_game::SeedPlayedGame(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "web_seed: %s\n", e.what());
        return 1;
    }
    return 0;
}
