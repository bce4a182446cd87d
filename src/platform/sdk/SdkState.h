#pragma once
// The sdk module's part of a Runtime (engine sources only).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"

namespace engine {

// The analytics back end of one run.
struct AnalyticsState {
    bool initialized = false;
    AnalyticsConfig config;
    std::filesystem::path folder;
    std::vector<std::string> lines; // each a finished JSON line with its newline
    int64_t session = 0;
    std::chrono::steady_clock::time_point pausedAt{};
    bool paused = false;
};

// The social back end of one run.
struct SocialState {
    bool initialized = false;
    std::vector<std::function<void()>> pending;
    std::filesystem::path folder;
    std::string appId;
};

// Each run starts its SDKs afresh, as a start of the program does: not
// initialised, no folder, session 1 once initialised. Events a run could not
// write are not lost with it: they go to the run it was made in, and the next
// run made there takes them over and writes them with its own.
struct SdkState {
    AnalyticsState analytics;
    SocialState social;

    // Takes over the events `outer` keeps unwritten (a run made inside it).
    void TakeUnsentFrom(SdkState& outer);
    // Gives what is still unwritten to `outer` (this run ends); with none, a
    // warning says how many events go unwritten.
    void HandUnsentTo(SdkState* outer);
};

} // namespace engine
