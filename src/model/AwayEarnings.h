#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "platform/storage/FieldVisitor.h"

class GameData;

// Coins a board earns while the game is not running: closed, killed, or
// stopped (a sleeping machine, a frozen browser tab).
//
// - Every write of the running record also stores the moment (UTC, ISO 8601,
//   whole seconds) under MomentKey.
// - The time away is the wall clock since that moment when a board starts, and
//   during a run the wall time a frame took beyond the game time it stepped,
//   when that is more than a minute. Time the game ran (and earned) is never
//   counted again: each credit stores a new moment with it.
// - Whole seconds, at least kMinimumSeconds (below: nothing), at most
//   kCapSeconds per absence; the amount is the board's income per second (the
//   income tick's sum) times those seconds, never negative or non-finite.
// - A moment in the future (the clock was set back) or one that does not read
//   credits nothing and is replaced by now, with one log line.
// - The credit waits under PendingKey until it is collected, across restarts;
//   collecting adds it to the running record and clears it in one commit.
namespace AwayEarnings {

inline constexpr const char* MomentKey = "LAST_SAVE_TIME";
inline constexpr const char* PendingKey = "AWAY_EARNINGS";
inline constexpr double kMinimumSeconds = 60.0;
inline constexpr double kCapSeconds = 8.0 * 3600.0;

// What is waiting to be collected.
struct Pending {
    double coin = 0;
    double seconds = 0;

    void Visit(engine::FieldVisitor& v) {
        v("coin", coin);
        v("seconds", seconds);
    }
};

// Whole seconds: every year the text can name fits (the clock's own ticks would not).
using Moment = std::chrono::sys_seconds;
// "2027-01-02T09:10:00Z".
std::string FormatMoment(std::chrono::system_clock::time_point moment);
// That form only (an ISO 8601 UTC time, whole seconds, years 0001-9999); none otherwise.
std::optional<Moment> ParseMoment(const std::string& text);
// How the popup says a time away: "2 h 14 min", "45 min", "1 min".
std::string FormatDuration(double seconds);

// Stores the engine's wall-clock now under MomentKey (in the store's memory).
void StoreMoment();
// A board starts: credits the time since the stored moment (if any) at the
// board's income, then stores now. The seconds credited (0 for none).
double CreditSinceLastMoment(const GameData& board);
// A frame's wall clock ran `gapSeconds` beyond the game time it stepped.
double CreditGap(const GameData& board, double gapSeconds);

// What waits to be collected; none when nothing does (or it does not read).
std::optional<Pending> Waiting();
// Adds what waits to `running`, stores `running` under `dataName`, clears the
// pending amount and commits both together. The amount paid (0 when nothing waited).
double Collect(GameData& running, const std::string& dataName);

} // namespace AwayEarnings
