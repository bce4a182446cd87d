#include "services/Analytics.h"

namespace ir {

void Analytics::LogEvent(const std::string& message, const EventData& eventdata) {
    try {
        engine::AnalyticsSdk::LogEvent(message, eventdata);
    } catch (...) {
        // Analytics must never stop the game.
    }
}

void Analytics::LogEvent(const std::string& name) {
    LogEvent(name, EventData{});
}

void Analytics::LogEventString(const std::string& name, const std::string& parameterName,
                               const std::string& data) {
    try {
        LogEvent(name, EventData{{parameterName, data}});
    } catch (...) {
        // Building the map can only fail for want of memory; dropped like any other failure.
    }
}

void Analytics::SendNow() {
    try {
        engine::AnalyticsSdk::SendEventsNow();
    } catch (...) {
    }
}

} // namespace ir
