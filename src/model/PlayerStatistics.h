#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SecuredDouble.h"
#include "platform/storage/FieldVisitor.h"

class ThemeResource;

// How far the player has come, over every nation, kept as one record under
// STATISTICS_KEY. The statistics tracker keeps it up to date from the game's
// events; the statistics screen reads it.
class PlayerStatistics {
  public:
    static inline const std::string STATISTICS_KEY = "STATISTICS";

    // Seconds the game ran with its window in front.
    double playSeconds = 0;
    std::int64_t merges = 0;
    // Per nation (theme order): how many of its presidents have been revealed.
    std::vector<int> revealed;
    // The highest player level reached (0-based, as the records keep it).
    int highestLevel = 0;
    SecuredDouble coinsEarned;
    SecuredDouble coinsEarnedAway;
    std::int64_t upgradesBought = 0;
    int daysPlayed = 0;
    // The last day played, local "YYYY-MM-DD".
    std::string lastDay;

    void Visit(engine::FieldVisitor& v) {
        v("playSeconds", playSeconds);
        v("merges", merges);
        v("revealed", revealed);
        v("highestLevel", highestLevel);
        v("coinsEarned", coinsEarned);
        v("coinsEarnedAway", coinsEarnedAway);
        v("upgradesBought", upgradesBought);
        v("daysPlayed", daysPlayed);
        v("lastDay", lastDay);
    }

    // Holds every figure of a record read back to what play can give: nothing
    // negative or not a number, counts and time within kMostCounted and
    // kMostSeconds, coins finite, the highest level within the player levels
    // and, given the nations, no more revealed than a nation has.
    void Sanitize(const ThemeResource* themes = nullptr);

    // Where the counts and the play time stop: far beyond any play, and every
    // one of them can still be counted on from there without overflowing.
    static constexpr std::int64_t kMostCounted = 999'999'999'999;
    static constexpr double kMostSeconds = 1e12;

    // One more of a count, held at kMostCounted.
    static void CountOne(std::int64_t& count);
    static void CountOne(int& count);
    // `amount` (coins) added to `sum`, held at the largest finite amount.
    static SecuredDouble Added(const SecuredDouble& sum, double amount);

    // A first record for a game played before statistics were kept: what the
    // nations' saved progress shows (presidents revealed, the highest level).
    static PlayerStatistics FromSavedProgress(const ThemeResource& themes);

    // Raises the count of nation `theme`'s revealed presidents to `count` (never lowers it).
    void Reveal(int theme, int count);
    // Counts `day` as played when it is not the last day played.
    void PlayOn(const std::string& day);

    int PresidentsRevealed() const;
    // Nations whose every president has been revealed, of `themes`.
    int NationsCompleted(const ThemeResource& themes) const;
    static int PresidentsInAll(const ThemeResource& themes);
};

// "1 h 05 min", "12 min", "45 s": a play time for the statistics screen.
std::string PlayTimeText(double seconds);
