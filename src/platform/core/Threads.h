#pragma once
#include <algorithm>
#include <future>
#include <thread>

namespace engine {

// Whether this build can start threads. A browser build without workers
// cannot: its background work runs on the main thread, when it is waited for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// How std::async starts background work here: on a thread of its own, or
// deferred to the first wait or get() where no thread can be had. A caller
// polling for the result tests for std::future_status::timeout, since a
// deferred future never reads as ready until it is run.
inline constexpr std::launch BackgroundLaunch() {
    return kThreadsAvailable ? std::launch::async : std::launch::deferred;
}

// Threads worth starting for work split across the machine's cores (1: the
// caller's own only).
inline unsigned UsableThreads() {
    return kThreadsAvailable ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
}

} // namespace engine
