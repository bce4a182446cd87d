/*
 * Turns analytics events into finished JSON lines, holds them in the current run's AnalyticsState
 * and appends them to the file when asked. LogEvent needs Initialize first, but the folder may
 * come later, since only writing depends on it. AnalyticsAgent drives this from the scene: it
 * initialises on Awake and sends on pause and quit. Runs pass unwritten lines to one another
 * through SdkState, so a line can outlive the run that logged it.
 */
#include "platform/sdk/AnalyticsSdk.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/JsonLines.h"
#include "platform/sdk/SdkState.h"

namespace engine {
namespace {

AnalyticsState& S() {
    return RuntimeParts::sdk().analytics;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& v) {
    return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

} // namespace

void AnalyticsSdk::Initialize(const AnalyticsConfig& config) {
    AnalyticsState& s = S();
    s.config = config;
    // A repeated call replaces the config but keeps the running session number.
    if (!s.initialized) s.session = 1;
    s.initialized = true;
}

bool AnalyticsSdk::IsInitialized() {
    return S().initialized;
}

const AnalyticsConfig& AnalyticsSdk::config() {
    return S().config;
}

void AnalyticsSdk::SetDataFolder(std::filesystem::path folder) {
    S().folder = std::move(folder);
}

std::filesystem::path AnalyticsSdk::filePath() {
    const AnalyticsState& s = S();
    return s.folder.empty() ? std::filesystem::path() : s.folder / kFileName;
}

void AnalyticsSdk::LogEvent(std::string_view name, const AnalyticsParams& params) {
    AnalyticsState& s = S();
    if (!s.initialized) throw std::logic_error("analytics: the SDK is not activated");
    if (name.empty()) throw std::invalid_argument("analytics: an event needs a name");
    nlohmann::ordered_json line;
    line["time"] = sdk_detail::UtcTimestamp();
    // The session is stamped at logging time, so a line written later, even by another run, still
    // carries the session it happened in.
    line["session"] = s.session;
    line["event"] = std::string(name);
    // Starts as an object so that an event without parameters writes {} and not null.
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        p[key] = ToJson(value);
    line["params"] = std::move(p);
    // Texts are the game's own, but a stray byte must not stop the event: replace it.
    s.lines.push_back(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

bool AnalyticsSdk::SendEventsNow() {
    AnalyticsState& s = S();
    if (s.lines.empty()) return true;
    if (s.folder.empty()) {
        Log::Warning(fmt::format("Analytics: no data folder set; {} events kept in memory", s.lines.size()));
        return false;
    }
    // All lines go in one append that lands whole or not at all, so keeping them after a failure
    // does not write some of them twice on the next try.
    std::string text;
    for (const auto& l : s.lines)
        text += l;
    std::string error;
    if (!sdk_detail::AppendLines(s.folder / kFileName, text, error)) {
        Log::Error(fmt::format("Analytics: {}; {} events kept for the next try", error, s.lines.size()));
        return false;
    }
    s.lines.clear();
    return true;
}

size_t AnalyticsSdk::bufferedCount() {
    return S().lines.size();
}

void AnalyticsSdk::OnPause(bool paused) {
    AnalyticsState& s = S();
    const auto now = std::chrono::steady_clock::now();
    if (paused) {
        s.paused = true;
        s.pausedAt = now;
        return;
    }
    if (!s.paused) return;
    s.paused = false;
    const std::chrono::duration<double> away = now - s.pausedAt;
    // With the default timeout of 10, a return after 12 seconds turns session 1 into 2, while one
    // after 9 seconds stays in 1.
    if (s.initialized && away.count() >= s.config.sessionTimeout) ++s.session;
}

int64_t AnalyticsSdk::session() {
    return S().session;
}

void AnalyticsSdk::Reset() {
    S() = AnalyticsState{};
}

void SdkState::TakeUnsentFrom(SdkState& outer) {
    analytics.lines = std::move(outer.analytics.lines);
    outer.analytics.lines.clear();
}

void SdkState::HandUnsentTo(SdkState* outer) {
    std::vector<std::string>& lines = analytics.lines;
    if (lines.empty()) return;
    if (!outer) {
        Log::Warning(fmt::format("Analytics: {} events were never written", lines.size()));
        return;
    }
    // Added behind the lines the outer run already holds, which keep their place in front.
    outer->analytics.lines.insert(outer->analytics.lines.end(), std::make_move_iterator(lines.begin()),
                                  std::make_move_iterator(lines.end()));
    lines.clear();
}

void AnalyticsAgent::Awake() {
    AnalyticsSdk::Initialize(config);
}

void AnalyticsAgent::OnApplicationPause(bool paused) {
    AnalyticsSdk::OnPause(paused);
    if (paused) AnalyticsSdk::SendEventsNow();
}

void AnalyticsAgent::OnApplicationQuit() {
    AnalyticsSdk::SendEventsNow();
}

} // namespace engine
