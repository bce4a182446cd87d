/*
 * Checks how amounts are turned into text in three notations, and how the stored player options
 * steer that text. A table of values is run through the formatter with the notation passed in. The
 * later tests open an in-memory preference store, change options through their setters or by
 * writing raw integers under the same keys, and read them back, so out-of-range stored values are
 * covered too.
 */
#include "foundation/AmountFormat.h"

#include <limits>

#include <gtest/gtest.h>

#include "foundation/EventDispatcher.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/PlayerOptions.h"
#include "foundation/SecuredDouble.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Row {
    double value;
    // At most two decimals, with trailing zeros dropped: 1234 gives 1.23K but 15000 gives 15K.
    // 999999 rounds to 1000 thousands and keeps its suffix, hence 1000K.
    const char* letters;
    const char* scientific;
    // The exponent is a multiple of three and the mantissa has three significant digits, so 15000
    // gives 15.0e3 and 123456 gives 123e3.
    const char* engineering;
};

// The boundaries of each notation: below a thousand all three agree; from a
// thousand on the mantissa is rounded once, so a carry moves the exponent.
const Row kRows[] = {
    {0, "0", "0", "0"},
    {12.5, "12.5", "12.5", "12.5"},
    {999, "999", "999", "999"},
    {-999, "-999", "-999", "-999"},
    {999.994, "999.99", "999.99", "999.99"},
    {1000, "1K", "1.00e3", "1.00e3"},
    {-1000, "-1K", "-1.00e3", "-1.00e3"},
    {1234, "1.23K", "1.23e3", "1.23e3"},
    {15000, "15K", "1.50e4", "15.0e3"},
    {123456, "123.46K", "1.23e5", "123e3"},
    {999999, "1000K", "1.00e6", "1.00e6"},
    {-1.5e7, "-15M", "-1.50e7", "-15.0e6"},
    {1e15, "1aa", "1.00e15", "1.00e15"},
    {1.5e16, "15aa", "1.50e16", "15.0e15"},
    {1e93, "1bb", "1.00e93", "1.00e93"},
    {1e308, "100dz", "1.00e308", "100e306"},
    {std::numeric_limits<double>::max(), "179.77dz", "1.80e308", "180e306"},
    {-std::numeric_limits<double>::max(), "-179.77dz", "-1.80e308", "-180e306"},
    {kInf, "Infinity or NaN", "Infinity or NaN", "Infinity or NaN"},
    {-kInf, "Infinity or NaN", "Infinity or NaN", "Infinity or NaN"},
    {std::numeric_limits<double>::quiet_NaN(), "Infinity or NaN", "Infinity or NaN", "Infinity or NaN"},
};

TEST(AmountFormat, EachNotationAtItsBoundaries) {
    for (const Row& r : kRows) {
        EXPECT_EQ(FormatAmount(r.value, Notation::Letters), r.letters) << r.value;
        EXPECT_EQ(FormatAmount(r.value, Notation::Scientific), r.scientific) << r.value;
        EXPECT_EQ(FormatAmount(r.value, Notation::Engineering), r.engineering) << r.value;
    }
}

TEST(AmountFormat, LabelsFollowTheStoredNotationAtOnce) {
    IPlayerPrefs::OpenInMemory();
    int changes = 0;
    const auto id = EventDispatcher::ListenerId::Tagged(&changes, 1);
    EventDispatcher::Instance().AddListener(EventKey::OPTIONS_CHANGED, id, EventDispatcher::PlainCallback([&changes] { ++changes; }));
    // Constant throughout, so a changed text can come only from the notation being looked up at
    // each call.
    const SecuredDouble amount(1.5e16);
    EXPECT_EQ(amount.FormattedString(), "15aa");
    PlayerOptions::SetNumberNotation(Notation::Engineering);
    EXPECT_EQ(amount.FormattedString(), "15.0e15");
    PlayerOptions::SetNumberNotation(Notation::Scientific);
    EXPECT_EQ(amount.FormattedString(), "1.50e16");
    EXPECT_EQ(changes, 2);
    // A value the game never wrote reads as the default.
    IPlayerPrefs::SetInt(PlayerOptions::NOTATION_KEY, 7);
    EXPECT_EQ(amount.FormattedString(), "15aa");
    IPlayerPrefs::SetInt(PlayerOptions::NOTATION_KEY, -1);
    EXPECT_EQ(PlayerOptions::NumberNotation(), Notation::Letters);
    // The callback holds a reference to the local counter and the dispatcher outlives this test,
    // so the listener must go before the counter does.
    EventDispatcher::Instance().RemoveListener(EventKey::OPTIONS_CHANGED, id);
    IPlayerPrefs::Close();
    // Without a store: the default.
    EXPECT_EQ(amount.FormattedString(), "15aa");
}

TEST(PlayerOptionsTest, VolumesAreHeldToPercentsAndMotionDefaultsToFull) {
    IPlayerPrefs::OpenInMemory();
    EXPECT_EQ(PlayerOptions::MusicVolume(), 100);
    EXPECT_FALSE(PlayerOptions::ReducedMotion());
    PlayerOptions::SetMusicVolume(40);
    PlayerOptions::SetSfxVolume(250);
    EXPECT_EQ(PlayerOptions::MusicVolume(), 40);
    EXPECT_EQ(PlayerOptions::SfxVolume(), 100);
    // Written past the setter, so the getter has to hold the range by itself.
    IPlayerPrefs::SetInt(PlayerOptions::MUSIC_VOLUME_KEY, -30);
    EXPECT_EQ(PlayerOptions::MusicVolume(), 0);
    PlayerOptions::SetReducedMotion(true);
    EXPECT_TRUE(PlayerOptions::ReducedMotion());
}

} // namespace
