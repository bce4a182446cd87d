/*
 * Holds the engine's own number conversion to the behaviour of the standard library. Written
 * numbers are compared directly with what std::to_chars gives for the same value, while parsed
 * ones are compared with a fixed table of error, characters used and value, so reading is tested
 * without calling std::from_chars.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Chars.h"

namespace {

template <class F> std::string StdChars(F value) {
    // The shortest form of a double takes at most 24 characters, so 64 leave room. No terminating
    // null is written, hence the string is built up to r.ptr.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// The digits and the notation chosen must be those of the standard library,
// which the builds that have it use to write numbers the player sees.
TEST(ShortestChars, WritesWhatToCharsWrites) {
    // The values straddle the switch of notation, where the shorter text wins and a tie goes to
    // the plain one: 0.001 ties with 1e-03 and stays plain, but 1e8 becomes 1e+08.
    const double doubles[] = {0.0,    -0.0,   1.0,     0.1,     -2.5,     123.456, 1e20,   1e21,
                              1e-7,   0.001,  100.0,   1e8,     123456789, 1.5e300, 5e-324, 1.7976931348623157e308,
                              0.3,    2.0 / 3, 1e15,   1234.5e10, 9.999e-5, 1e100,  42.0,   1e-300};
    for (double d : doubles)
        EXPECT_EQ(engine::ShortestChars(d), StdChars(d)) << d;
    // Floats need digits of their own: 0.3f must print as 0.3, though widened to double it would
    // need 0.30000001192092896.
    const float floats[] = {0.0f, 1.1f, 3.4028235e38f, 1e-45f, 0.3f, 16777216.0f, 1e10f, -7.25f, 1e-5f};
    for (float f : floats)
        EXPECT_EQ(engine::ShortestChars(f), StdChars(f)) << f;
    EXPECT_EQ(engine::ShortestChars(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(engine::ShortestChars(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(engine::ShortestChars(std::nan("")), "nan");
}

TEST(ParseDouble, FollowsFromCharsGrammar) {
    struct Case {
        const char* text;
        std::errc ec;
        std::size_t used;
        double value;
    };
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25e2", std::errc(), 7, -25.0},
        {"12abc", std::errc(), 2, 12.0},
        {"0x10", std::errc(), 1, 0.0}, // no hexadecimal prefix in the general format
        {"+1", std::errc::invalid_argument, 0, 7.0},
        {" 1", std::errc::invalid_argument, 0, 7.0},
        {"", std::errc::invalid_argument, 0, 7.0},
        {"1e999", std::errc::result_out_of_range, 5, 7.0},
        {"1e-999", std::errc::result_out_of_range, 6, 7.0},
    };
    for (const Case& c : cases) {
        // No successful row yields 7.0, so finding it afterwards shows that a failed parse left
        // the output alone, even for 1e999.
        double value = 7.0;
        const auto r = engine::ParseDouble(c.text, value);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        if (c.ec == std::errc()) {
            EXPECT_EQ(r.used, c.used) << c.text;
        }
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
