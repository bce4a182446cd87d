#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Component.h"

namespace engine {

// A parameter value of an analytics event.
using AnalyticsValue = std::variant<bool, int64_t, double, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

struct AnalyticsConfig {
    std::string appKey;
    float sessionTimeout = 10.0f; // seconds in the background that end a session
    bool crashReporting = false;
};

// The local analytics back end: events are kept in memory until SendEventsNow
// appends them, one JSON object per line, to "analytics.jsonl" in the data
// folder. Nothing leaves the machine. A line reads
//   {"time":"2024-05-01T12:34:56.789Z","session":1,"event":"character_upgrade","params":{"level":5}}
class AnalyticsSdk {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    static void Initialize(const AnalyticsConfig& config);
    static bool IsInitialized();
    static const AnalyticsConfig& config();

    // Where the file goes; events wait in memory until a folder is set.
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path filePath();

    // Buffers an event. Throws std::logic_error before Initialize (as an SDK
    // that was not activated does) and std::invalid_argument for an empty name.
    static void LogEvent(std::string_view name, const AnalyticsParams& params = {});
    // Appends the buffered events to the file. Never throws: a failure is
    // logged as an error naming the file and the cause, and the events stay
    // buffered for the next try. True when nothing is left buffered.
    static bool SendEventsNow();
    static size_t bufferedCount();

    // A new session starts after `sessionTimeout` seconds in the background.
    static void OnPause(bool paused);
    static int64_t session();

    // Back to the state before Initialize, dropping buffered events (tests).
    static void Reset();
};

// Starts the analytics back end from values set on the scene object, and
// sends what is buffered when the application pauses or quits.
class AnalyticsAgent : public Copyable<AnalyticsAgent> {
  public:
    AnalyticsConfig config;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

} // namespace engine
