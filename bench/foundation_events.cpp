// Raising a bus event with 16 listeners, against calling 16 std::functions directly.
#include <benchmark/benchmark.h>

#include <any>
#include <functional>
#include <vector>

#include "foundation/EventDispatcher.h"

namespace {

constexpr int kListeners = 16;

struct Counter {
    void OnEvent() { ++n; }
    // The payload must hold exactly an int: any_cast throws bad_any_cast for another type, even a
    // long. The benchmarks here send 1, so a call adds the same as OnEvent does.
    void OnPayload(const std::any& p) { n += std::any_cast<int>(p); }
    long n = 0;
};

void BM_DirectFunctions(benchmark::State& state) {
    // Sized in full at the start and not grown later, because the functions below keep references
    // to the elements and a reallocation would leave them dangling.
    std::vector<Counter> counters(kListeners);
    std::vector<std::function<void(const std::any&)>> fns;
    for (auto& c : counters)
        fns.emplace_back([&c](const std::any& p) { c.OnPayload(p); });
    const std::any payload = 1;
    for (auto _ : state) {
        for (auto& f : fns)
            f(payload);
        // Makes the compiler treat memory as read and written here, so the counts of separate
        // passes cannot be folded into one.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].n);
}
BENCHMARK(BM_DirectFunctions);

void BM_DispatchPayload(benchmark::State& state) {
    std::vector<Counter> counters(kListeners);
    auto& bus = EventDispatcher::Instance();
    for (auto& c : counters)
        bus.AddListener(EventKey::DO_MERGE, &c, &Counter::OnPayload);
    const std::any payload = 1;
    for (auto _ : state) {
        bus.Dispatch(EventKey::DO_MERGE, payload);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].n);
    // The bus is reached through Instance() and is not owned by this function, while the counters
    // are local: the listeners have to be gone before the counters are destroyed.
    bus.RemoveListener(EventKey::DO_MERGE);
}
BENCHMARK(BM_DispatchPayload);

void BM_DispatchNoPayload(benchmark::State& state) {
    std::vector<Counter> counters(kListeners);
    auto& bus = EventDispatcher::Instance();
    for (auto& c : counters)
        bus.AddListener(EventKey::LEVEL_CHANGED, &c, &Counter::OnEvent);
    for (auto _ : state) {
        bus.Dispatch(EventKey::LEVEL_CHANGED);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].n);
    bus.RemoveListener(EventKey::LEVEL_CHANGED);
}
BENCHMARK(BM_DispatchNoPayload);

// What a component pays on every activation and deactivation.
void BM_AddRemoveListener(benchmark::State& state) {
    std::vector<Counter> counters(kListeners);
    auto& bus = EventDispatcher::Instance();
    for (auto& c : counters)
        bus.AddListener(EventKey::NEW_PET, &c, &Counter::OnEvent);
    // Added and removed in each pass beside the 16 that stay, so the cost is that of a key already
    // in use, and the list is back at 16 listeners after every pass.
    Counter extra;
    for (auto _ : state) {
        bus.AddListener(EventKey::NEW_PET, &extra, &Counter::OnEvent);
        bus.RemoveListener(EventKey::NEW_PET, &extra, &Counter::OnEvent);
    }
    bus.RemoveListener(EventKey::NEW_PET);
}
BENCHMARK(BM_AddRemoveListener);

} // namespace
