// A windowed start, where a display is at hand (under xvfb-run, say): the
// window is made ready for its renderer, so the game sees it shown once, not
// shown, hidden and shown again, and reports one app activation.
#include <cstdlib>
#include <fstream>
#include <string>

#include "E2eFixture.h"
#include "content/GameMain.h"
#include "platform/sdk/SocialSdk.h"

using namespace e2e;

TEST_F(GameTest, AWindowedStartReportsOneActivation) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    // The session bus would be started by a fork of this many-threaded process,
    // which can hang; the game needs none.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    WithStore(PlayedBefore);
    GameOptions o = Options();
    o.headless = false;
    o.mute = true;
    o.secondsGiven = true;
    o.seconds = 1;
    ASSERT_EQ(RunGame(o), 0);
    std::ifstream in(dir_ / engine::SocialSdk::kFileName);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ++lines;
    EXPECT_EQ(lines, 1);
}
