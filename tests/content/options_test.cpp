/*
 * Exercises the command-line parser and the timed-script reader with literal arguments, script
 * text and temporary files. Good input is compared field by field with the returned options or
 * action list; bad input must throw OptionsError or ScriptError, and some cases go on to check the
 * message or the line number it carries. ReadScriptFile yields a script's text and ParseScript
 * turns text into actions, and the two are tested apart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "content/GameOptions.h"
#include "platform/input/KeyCode.h"

TEST(OptionsTest, ParsesEveryOption) {
    // Both spellings of a value are used: a separate argument, as in --seed 7, and one joined by
    // an equals sign, as in --seconds=12.5.
    GameOptions o = ParseOptions({"--data-dir", "/tmp/d", "--seed", "7", "--size", "1080x1920", "--mute", "--dev",
                                  "--headless", "--seconds=12.5", "--script", "s.txt", "--screenshot", "a.png",
                                  "--screenshots", "shots", "--fullscreen", "--gallery", "g"});
    EXPECT_EQ(o.dataDir, "/tmp/d");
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
    // Parsed in a call of its own because --frame-bench is refused together with --headless or
    // --seconds, both given above.
    EXPECT_EQ(ParseOptions({"--dev", "--frame-bench=600"}).frameBench, 600);
}

TEST(OptionsTest, RejectsBadArguments) {
    // Some of these are well formed and fail on range: 10x10 splits into two numbers just as
    // 1080x1920 does, while 100 has no second number. nan has its own case because common number
    // parsers accept it and a plain comparison with zero does not catch it.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--seed"}, {"--seed", "x"}, {"--seed", "-1"}, {"--size", "100"}, {"--size", "10x10"},
        {"--seconds", "0"}, {"--seconds", "nan"}, {"--mute=1"}, {"stray"}, {"--data-dir="},
        // An empty value (an unset variable in a launcher's line) is no file to use.
        {"--script", ""}, {"--screenshot="}, {"--screenshots", ""}, {"--gallery", ""},
        // The frame benchmark: a developer's windowed run of a sane length.
        {"--frame-bench", "600"}, {"--dev", "--frame-bench", "0"}, {"--dev", "--frame-bench", "1e3"},
        {"--dev", "--headless", "--frame-bench", "600"}, {"--dev", "--seconds", "5", "--frame-bench", "600"},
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
    // Eight lines give six actions, since the comment line and the blank one yield none.
    ASSERT_EQ(s.size(), 6u);
    // The drag stands below the tap in the text but comes first, as 0.5 is before 2.
    EXPECT_EQ(s[0].kind, ScriptAction::Kind::Drag);
    EXPECT_EQ(s[0].from, 0);
    EXPECT_EQ(s[0].to, 1);
    EXPECT_EQ(s[1].kind, ScriptAction::Kind::Tap);
    EXPECT_EQ(s[1].name, "MapItem 0");
    // Both focus lines have time 3, so the sort must keep equal times in their written order.
    EXPECT_EQ(s[2].kind, ScriptAction::Kind::FocusOut);
    EXPECT_EQ(s[3].kind, ScriptAction::Kind::FocusIn);
    EXPECT_EQ(s[4].name, "AddCoin");
    EXPECT_EQ(s[5].kind, ScriptAction::Kind::Quit);
    EXPECT_EQ(s[5].line, 8);
}

TEST(ScriptTest, SetTakesTheControlsNameAndAPercent) {
    const auto s = ParseScript("1 set MusicVolume 40\n2 set Sound Volume 0\n3 set SoundVolume 100 # loud\n");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, ScriptAction::Kind::Set);
    EXPECT_EQ(s[0].name, "MusicVolume");
    EXPECT_EQ(s[0].value, 40);
    // The last word is the percent and what stands before it is the name, so a name may hold
    // spaces.
    EXPECT_EQ(s[1].name, "Sound Volume");
    EXPECT_EQ(s[1].value, 0);
    EXPECT_EQ(s[2].value, 100);
}

TEST(ScriptTest, MalformedLinesNameTheirLine) {
    const std::vector<std::pair<std::string, int>> bad = {
        {"x drag 0 1", 1},          {"1 drag 0", 1},         {"1 drag 0 16", 1}, {"\n1 tap", 2},
        {"1 fly away", 1},          {"1 focus sideways", 1}, {"1 quit now", 1},  {"1 dev Nope", 1},
        {"1 drag 0 1\n-2 quit", 2}, {"1", 1},
        {"1 set MusicVolume", 1},   {"1 set MusicVolume 101", 1}, {"1 set MusicVolume -1", 1},
        {"1 set MusicVolume 4.5", 1}, {"1 set 40", 1},
    };
    for (const auto& [text, line] : bad) {
        // Caught by hand instead of with EXPECT_THROW because the line number has to be read from
        // the exception.
        try {
            ParseScript(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), line) << text;
        }
    }
}

TEST(ScriptTest, ALeadingByteOrderMarkIsSkipped) {
    // The literal is split after the mark because a hex escape takes in as many hex digits as
    // follow, and the 1 of the time would join the last byte.
    const auto s = ParseScript("\xEF\xBB\xBF" "1 quit\n");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].kind, ScriptAction::Kind::Quit);
    // Only at the start: elsewhere it is a bad time like any other bytes.
    EXPECT_THROW(ParseScript("1 quit\n\xEF\xBB\xBF" "2 quit\n"), ScriptError);
}

TEST(ScriptTest, ErrorLinesShowBytesThatAreNotPrintableEscaped) {
    try {
        ParseScript("1 \x1b]0;owned\x07 x\n");
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).find('\x1b'), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\\x1b]0;owned\\x07"), std::string::npos) << e.what();
    }
}

TEST(ScriptTest, AScriptFileIsReadUpToItsLimitAndOnlyFromAFileOrAPipe) {
    const auto dir = std::filesystem::temp_directory_path() / ("presidium-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before its path is handed back.
    const auto write = [&](const char* name, std::size_t bytes) {
        std::ofstream(dir / name, std::ios::binary) << std::string(bytes, ' ');
        return (dir / name).string();
    };
    // Exactly the limit is accepted and one byte more is refused below, which pins the edge from
    // both sides.
    EXPECT_EQ(ReadScriptFile(write("limit.txt", kScriptMaxBytes)).size(), kScriptMaxBytes);
    const struct {
        std::string path;
        const char* says;
    } refused[] = {
        {write("over.txt", kScriptMaxBytes + 1), "is larger than 16 MB"},
        {dir.string(), "is a folder"},
        {"/dev/zero", "is a device"},
        {(dir / "missing.txt").string(), "cannot read the script"},
    };
    for (const auto& c : refused) {
        try {
            ReadScriptFile(c.path);
            ADD_FAILURE() << "read " << c.path;
        } catch (const OptionsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
    // A pipe is read to its end (a shell's `<(…)`), and refused once past the limit.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The writing needs its own thread: a pipe holds far less than the limit, so writing it all
    // before reading would block for good.
    std::thread writer([fd = fds[1]] {
        const std::string chunk(1 << 16, ' ');
        // The <= sends one more chunk once the limit is reached, so the total ends up past it.
        for (std::size_t sent = 0; sent <= kScriptMaxBytes; sent += chunk.size())
            if (::write(fd, chunk.data(), chunk.size()) < 0) break; // the reader gave up
        ::close(fd);
    });
    EXPECT_THROW(ReadScriptFile("/proc/self/fd/" + std::to_string(fds[0])), OptionsError);
    ::close(fds[0]);
    // Joined after the read end is closed, because a writer blocked on a full pipe would keep the
    // join waiting while that end is open.
    writer.join();
    std::filesystem::remove_all(dir);
}

TEST(ScriptTest, KeysGoByTheNamesSdlGivesThem) {
    auto s = ParseScript("1 key Escape\n2 key f11\n3 key AC Back\n");
    ASSERT_EQ(s.size(), 3u);
    for (const auto& a : s)
        EXPECT_EQ(a.kind, ScriptAction::Kind::Key);
    EXPECT_EQ(s[2].name, "AC Back");
    EXPECT_EQ(engine::KeyFromName(s[0].name), engine::KeyCode::Escape);
    EXPECT_EQ(engine::KeyFromName(s[1].name), engine::KeyCode::F11);
    EXPECT_EQ(engine::KeyFromName(s[2].name), engine::KeyCode::Back);
    // No name, a name SDL does not know, one the game does not follow.
    for (const char* bad : {"1 key", "1 key Hyper Escape", "1 key Volume Up"})
        EXPECT_THROW(ParseScript(bad), ScriptError) << bad;
}
