/*
 * Answers initialisation requests late and records app activations as JSON lines. Init only queues
 * a callback; Pump marks the back end initialised and runs what was queued, and from then on
 * ActivateApp may write. The state belongs to the current run, so a new run has to initialise
 * again.
 */
#include "platform/sdk/SocialSdk.h"

#include <memory>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/JsonLines.h"
#include "platform/sdk/SdkState.h"

namespace engine {
namespace {

SocialState& S() {
    return RuntimeParts::sdk().social;
}

std::string AppId() {
    const SocialState& s = S();
    if (!s.appId.empty()) return s.appId;
    if (const Application* app = Application::Current()) return app->identifier;
    return "unknown";
}

} // namespace

bool SocialSdk::IsInitialized() {
    return S().initialized;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
    S().pending.push_back(std::move(onInitComplete));
}

int SocialSdk::pendingInits() {
    return static_cast<int>(S().pending.size());
}

void SocialSdk::Pump() {
    SocialState& s = S();
    if (s.pending.empty()) return;
    // Takes the queue out first: a callback that calls Init again is answered by the next Pump
    // instead of growing the list being walked.
    auto answers = std::move(s.pending);
    s.pending.clear();
    // Set before the callbacks run, so that one of them can already call ActivateApp.
    s.initialized = true;
    // An empty callback is skipped because calling it would throw; its request still initialises
    // the back end.
    for (auto& callback : answers)
        if (callback) callback();
}

bool SocialSdk::ActivateApp() {
    SocialState& s = S();
    if (!s.initialized) {
        Log::Warning("Social SDK: app activation before initialisation; not recorded");
        return false;
    }
    nlohmann::ordered_json line;
    line["time"] = sdk_detail::UtcTimestamp();
    line["event"] = "activate_app";
    line["app"] = AppId();
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Unlike an analytics event, the line is not kept for a later try.
    if (s.folder.empty()) {
        Log::Info("Social SDK: app activation (no data folder set)");
        return false;
    }
    std::string error;
    if (!sdk_detail::AppendLines(s.folder / kFileName, text, error)) {
        Log::Error(fmt::format("Social SDK: app activation not recorded: {}", error));
        return false;
    }
    return true;
}

void SocialSdk::SetDataFolder(std::filesystem::path folder) {
    S().folder = std::move(folder);
}

std::filesystem::path SocialSdk::filePath() {
    const SocialState& s = S();
    return s.folder.empty() ? std::filesystem::path() : s.folder / kFileName;
}

void SocialSdk::SetAppId(std::string id) {
    S().appId = std::move(id);
}

// Requests still waiting are dropped without their callbacks running.
void SocialSdk::Reset() {
    SocialState& s = S();
    s.initialized = false;
    s.pending.clear();
    s.folder.clear();
    s.appId.clear();
}

} // namespace engine
