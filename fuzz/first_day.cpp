// The stored start of the daily reward calendar ("FIRST_DAY"): the round-trip
// reader takes any text, a moment it accepts formats back to text that reads
// to the same moment, and the calendar computes its day from any stored text
// or number (an unreadable, empty or far-ahead one starts a new cycle, stored
// in the proper form) without fault.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/IPlayerPrefs.h"
#include "model/DailyRewards.h"
#include "model/DateTime.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    IPlayerPrefs::OpenInMemory();
    // A fixed "now", so that a run is reproducible.
    DailyRewards::SetClock([] { return *ParseRoundTrip("2025-06-01T12:00:00.0000000Z"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Whatever the reader takes, the writer gives back as text that reads to the same moment.
    if (const auto moment = ParseRoundTrip(text)) {
        const auto again = ParseRoundTrip(FormatRoundTrip(*moment));
        if (!again || *again != *moment) std::abort();
    }
    IPlayerPrefs::SetString(DailyRewards::FIRST_DAY, text);
    DailyRewards calendar;
    (void)calendar.DayOffset();
    (void)calendar.TimeOffset();
    // Whatever was stored, the calendar leaves a start it can read, at most a day ahead.
    const std::string left = IPlayerPrefs::GetString(DailyRewards::FIRST_DAY);
    if (IPlayerPrefs::HasKey(DailyRewards::FIRST_DAY)) {
        const auto start = ParseRoundTrip(left);
        if (!start || *start > DailyRewards::Now() + std::chrono::hours(24)) std::abort();
    }
    // A number where the text belongs.
    IPlayerPrefs::SetInt(DailyRewards::FIRST_DAY, static_cast<int>(size));
    (void)calendar.DayOffset();
    if (!ParseRoundTrip(IPlayerPrefs::GetString(DailyRewards::FIRST_DAY))) std::abort();
    return 0;
}
