#pragma once
#include <string>

#include "platform/sdk/AnalyticsSdk.h"

namespace ir {

// The game's analytics events, forwarded to the analytics SDK. Reporting
// never disturbs the game: every failure inside the SDK (one that was not
// started, a folder it cannot write) is swallowed.
class Analytics {
  public:
    Analytics() = delete;

    // Parameter values: integers, texts, booleans or reals.
    using EventData = engine::AnalyticsParams;

    // An event named `message` with its parameters.
    static void LogEvent(const std::string& message, const EventData& eventdata);
    // A custom event without parameters.
    static void LogEvent(const std::string& name);
    // A custom event with one text parameter.
    static void LogEventString(const std::string& name, const std::string& parameterName,
                               const std::string& data);
    // Asks the SDK to send what it has buffered now (senders do this after each event).
    static void SendNow();
};

} // namespace ir
