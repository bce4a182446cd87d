// The stored start of the daily reward calendar ("FIRST_DAY"): the round-trip
// reader takes any text, a moment it accepts formats back to text that reads
// to the same moment, and the calendar computes its day from any stored text
// (an unreadable one starts a new cycle) without fault.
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
    if (const auto moment = ParseRoundTrip(text)) {
        const std::string written = FormatRoundTrip(*moment);
        // A moment read with a far offset can fall outside the years 1 to 9999 in
        // local time, where the text form has no room for it.
        bool inRange = written.size() > 4 && written[4] == '-' && written.compare(0, 4, "0000") != 0;
        for (int i = 0; i < 4 && inRange; ++i)
            inRange =
                written[static_cast<std::size_t>(i)] >= '0' && written[static_cast<std::size_t>(i)] <= '9';
        const auto again = ParseRoundTrip(written);
        if (inRange && (!again || *again != *moment)) std::abort();
    }
    IPlayerPrefs::SetString(DailyRewards::FIRST_DAY, text);
    DailyRewards calendar;
    (void)calendar.DayOffset();
    (void)calendar.TimeOffset();
    return 0;
}
