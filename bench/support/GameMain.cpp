// The game-side benchmarks' main: the measured code runs in a run context of the
// process's and in game services of its own, dropped in reverse after the last.
#include <benchmark/benchmark.h>

#include "foundation/GameServices.h"
#include "platform/core/Runtime.h"

int main(int argc, char** argv) {
    engine::Runtime runtime;
    GameServices services;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
