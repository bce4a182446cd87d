// Frame cost of resuming 1,000 routines, and of draining 1,000 queued actions.
#include <benchmark/benchmark.h>

#include "foundation/MainThreadDispatcher.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

// Has no behaviour of its own; it is the component on which the routines are started.
struct Host : engine::Copyable<Host> {};

// Never finishes: each resume adds one to the counter and suspends again until the next frame, so
// the number of live routines stays constant during the timing.
engine::Routine Loop(long* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame{};
    }
}

// The baseline for the two below: a step with one object and no routine or queued action.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Application app;
    engine::GameObject::Create("host")->AddComponent<Host>();
    for (auto _ : state)
        app.Step(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyFrame);

void BM_Resume1000Routines(benchmark::State& state) {
    engine::Application app;
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    long counter = 0;
    for (int i = 0; i < 1000; ++i)
        host->StartRoutine(Loop(&counter));
    for (auto _ : state)
        app.Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(counter);
    state.counters["resumes/frame"] = 1000;
}
BENCHMARK(BM_Resume1000Routines);

void BM_Drain1000QueuedActions(benchmark::State& state) {
    engine::Application app;
    auto* d = engine::GameObject::Create("dispatcher")->AddComponent<MainThreadDispatcher>();
    // One step before the timing keeps the new component's first frame out of it.
    app.Step(1.0f / 60.0f);
    long counter = 0;
    for (auto _ : state) {
        // Queuing is inside the timed loop, so the result covers 1,000 Enqueue calls as well as
        // the frame that follows them.
        for (int i = 0; i < 1000; ++i)
            d->Enqueue([&counter] { ++counter; });
        app.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_Drain1000QueuedActions);

} // namespace
