/*
 * Tests the two text parsers behind the game's start: ParseOptions turns command-line words into a
 * GameOptions, and ParseScript turns timed lines into a list of actions. Both report bad input by
 * throwing, and a script error also carries the line it came from.
 */
#include <gtest/gtest.h>

#include "content/GameOptions.h"

TEST(OptionsTest, ParsesEveryOption) {
    GameOptions o = ParseOptions({"--data-dir", "/tmp/d", "--seed", "7", "--size", "1080x1920", "--mute", "--dev",
                                  "--headless", "--seconds=12.5", "--script", "s.txt", "--screenshot", "a.png",
                                  "--screenshots", "shots", "--fullscreen", "--gallery", "g"});
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // The seed is optional, so the test must stop here if it is unset, before it is dereferenced.
    ASSERT_TRUE(o.seed);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 1920);
    EXPECT_TRUE(o.mute && o.dev && o.headless && o.fullscreen);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_EQ(o.screenshotsDir, "shots");
    EXPECT_EQ(o.galleryDir, "g");
}

TEST(OptionsTest, RejectsBadArguments) {
    // Covers unknown options, missing or malformed values, a value given to a flag, an empty value
    // and a stray word. "nan" needs its own case because it compares false with any bound.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--seed"}, {"--seed", "x"}, {"--seed", "-1"}, {"--size", "100"}, {"--size", "10x10"},
        {"--seconds", "0"}, {"--seconds", "nan"}, {"--mute=1"}, {"stray"}, {"--data-dir="},
    };
    for (const auto& args : bad) EXPECT_THROW(ParseOptions(args), OptionsError) << args[0];
}

TEST(ScriptTest, ParsesActionsSortedByTime) {
    auto s = ParseScript("# warm-up\n"
                         "2 tap MapItem 0   # a name with a space\n"
                         "0.5 drag 0 1\n"
                         "3 focus out\n"
                         "3 focus in\n"
                         "4 dev AddCoin\n"
                         "\n"
                         "9 quit\n");
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(s[0].from, 0);
    EXPECT_EQ(s[0].to, 1);
    EXPECT_EQ(s[1].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(s[1].name, "MapItem 0");
    // The two actions at time 3 keep their order from the file.
    EXPECT_EQ(s[2].kind, ScriptAction::Kind::FocusOut);
    EXPECT_EQ(s[3].kind, ScriptAction::Kind::FocusIn);
    EXPECT_EQ(s[4].name, "AddCoin");
    EXPECT_EQ(s[5].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(s[5].line, 8);
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
    const std::vector<std::pair<std::string, int>> bad = {
        {"x drag 0 1", 1},          {"1 drag 0", 1},         {"1 drag 0 16", 1}, {"\n1 tap", 2},
        {"1 fly away", 1},          {"1 focus sideways", 1}, {"1 quit now", 1},  {"1 dev Nope", 1},
        {"1 drag 0 1\n-2 quit", 2}, {"1", 1},
    };
    for (const auto& [text, line] : bad) {
        // EXPECT_THROW would not give access to the line number, so the exception is caught by
        // hand; reaching ADD_FAILURE means the text was accepted.
        try {
            ParseScript(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), line) << text;
        }
    }
}
