/*
 * Converts moments to and from a fixed-width local-time text. Writing looks up the local offset at
 * the moment, shifts by it and splits the result into calendar fields. Reading checks the text
 * position by position, builds the wall time, subtracts the offset to get back to UTC and finally
 * checks that the local year fits the writer's four digits.
 */
#include "model/DateTime.h"

#include <ctime>

#include <fmt/format.h>

namespace {

using namespace std::chrono;

// Offset of local time from UTC at `utcSeconds`, in seconds.
long LocalOffset(std::time_t utcSeconds) {
    std::tm local{};
    localtime_r(&utcSeconds, &local);
    // Seconds east of UTC, daylight saving included: +03:00 is 10800.
    return local.tm_gmtoff;
}

// Accepts exactly `count` ASCII digits, with no sign or space. After a failure `value` may hold a
// partial number, so use it only when the result is true.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The year of `moment` in local time, as FormatRoundTrip writes it.
int LocalYear(DateTime moment) {
    const auto seconds = floor<std::chrono::seconds>(moment);
    const long offset = LocalOffset(static_cast<std::time_t>(seconds.time_since_epoch().count()));
    const auto local = sys_seconds(seconds.time_since_epoch()) + std::chrono::seconds(offset);
    return static_cast<int>(year_month_day{floor<days>(local)}.year());
}

} // namespace

std::string FormatRoundTrip(DateTime moment) {
    // A cast would round toward zero and leave a negative fraction before 1970. With floor, half a
    // second before the epoch is second -1 plus 5,000,000 ticks.
    const auto seconds = floor<std::chrono::seconds>(moment);
    const auto fraction = (moment - seconds).count();
    const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());
    const long offset = LocalOffset(t);
    const auto local = sys_seconds(seconds.time_since_epoch()) + std::chrono::seconds(offset);
    const year_month_day date{floor<days>(local)};
    const hh_mm_ss time{local - floor<days>(local)};
    // The sign is printed on its own, so hours and minutes come from the absolute value: -12600
    // becomes -03:30.
    const long absOffset = offset < 0 ? -offset : offset;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}",
                       static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), time.hours().count(), time.minutes().count(),
                       time.seconds().count(), fraction, offset < 0 ? '-' : '+', absOffset / 3600,
                       (absOffset % 3600) / 60);
}

std::optional<DateTime> ParseRoundTrip(std::string_view text) {
    // The length test below comes first because the indexing is unchecked and || stops at the
    // first failure; 27 characters reach through the last fraction digit.
    int y, mo, d, h, mi, s, fraction;
    // yyyy-MM-ddTHH:mm:ss.fffffff
    if (text.size() < 27 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
        text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s) ||
        text[19] != '.' || !Digits(text, 20, 7, fraction))
        return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() knows month lengths and leap years; a leap second, written as 60, is refused.
    if (y < 1 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    const auto wall = sys_days(date) + hours(h) + minutes(mi) + seconds(s);

    const std::string_view zone = text.substr(27);
    long offset = 0;
    if (zone == "Z") {
        offset = 0;
    } else if (zone.empty()) {
        // Local wall time: the offset in force at that moment (tried at the wall time read as UTC, then
        // refined).
        const std::time_t guess = static_cast<std::time_t>(wall.time_since_epoch().count());
        // With a constant +03:00, wall time 10:00 is first corrected to 07:00 UTC, and the offset
        // at that moment, 10800, is the one used.
        offset = LocalOffset(guess - LocalOffset(guess));
    } else {
        int oh, om;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, oh) ||
            zone[3] != ':' || !Digits(zone, 4, 2, om) || oh > 14 || om > 59)
            return std::nullopt;
        // The sign covers the minutes too: "-03:30" gives -(10800 + 1800) = -12600.
        offset = (zone[0] == '-' ? -1 : 1) * (oh * 3600L + om * 60L);
    }
    // Local time is UTC plus the offset, so 10:00 at +03:00 becomes 07:00 UTC. The seven fraction
    // digits already count ticks and need no scaling.
    const DateTime moment(duration_cast<Ticks>((wall - std::chrono::seconds(offset)).time_since_epoch()) +
                          Ticks(fraction));
    // Only what the writer can give back: its four-digit years 0001 to 9999 in local time.
    const int localYear = LocalYear(moment);
    if (localYear < 1 || localYear > 9999) return std::nullopt;
    return moment;
}
