#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A moment, in ticks of 100 ns (the resolution of the round-trip text form).
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// The round-trip ("O") text of a moment in local time: year-month-day, "T",
// hours:minutes:seconds, a point and seven fraction digits, then the local
// offset, e.g. "2024-03-05T10:00:00.0000000+03:00".
std::string FormatRoundTrip(DateTime moment);
// Reads that form exactly; the offset may also be "Z" (UTC) or absent (local
// time). None for any other text, an impossible date, or a moment the writer
// could not give back (year 0000, or outside the years 0001 to 9999 once in
// local time).
std::optional<DateTime> ParseRoundTrip(std::string_view text);
