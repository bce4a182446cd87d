// The benchmarks' main: the measured code runs in a run context of the process's.
#include <benchmark/benchmark.h>

#include "platform/core/Runtime.h"

int main(int argc, char** argv) {
    engine::Runtime runtime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
