// Command lines and starts a player or a script writer can get wrong: each is
// refused before the run with one line (and, for a window, a message box), and
// nothing saved is touched.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "E2eFixture.h"
#include "content/GameMain.h"
#include "platform/render/MessageBox.h"
#include "platform/render/RenderDevice.h"
#include "platform/storage/PrefsStore.h"

using namespace e2e;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class HostileStartTest : public GameTest {
  protected:
    struct Run {
        int status;
        std::string err;
    };
    Run RunWith(GameOptions o) {
        ::testing::internal::CaptureStderr();
        const int status = RunGame(o);
        return {status, ::testing::internal::GetCapturedStderr()};
    }
    GameOptions Headless() const {
        GameOptions o = Options();
        o.secondsGiven = true;
        o.seconds = 0.5;
        return o;
    }
    std::string Script(const std::string& text) const {
        const auto file = dir_ / "script.txt";
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    static int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }
};

TEST_F(HostileStartTest, OddScriptsAndScreenshotsAreRefusedBeforeTheRunWithOneLine) {
    struct Case {
        const char* what;
        std::function<void(GameOptions&)> set;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a folder as script", [&](GameOptions& o) { o.scriptFile = dir_.string(); }, 2, "is a folder"},
        {"a device as script", [](GameOptions& o) { o.scriptFile = "/dev/zero"; }, 2, "is a device"},
        {"a dev action without --dev", [&](GameOptions& o) { o.scriptFile = Script("1 dev AddCoin\n"); }, 1,
         "line 1: dev actions need --dev"},
        {"a screenshot into a missing folder",
         [&](GameOptions& o) { o.screenshotFile = (dir_ / "missing" / "shot.png").string(); }, 2, "does not exist"},
        {"a screenshot onto a folder", [&](GameOptions& o) { o.screenshotFile = dir_.string(); }, 2,
         "is a folder"},
        // The picture is renamed into place at the end: a device, a pipe or a link there would be replaced.
        {"a screenshot onto a pipe", [&](GameOptions& o) { o.screenshotFile = (dir_ / "pipe").string(); }, 2,
         "not a plain file"},
        {"a screenshot onto a link", [&](GameOptions& o) { o.screenshotFile = (dir_ / "link.png").string(); }, 2,
         "not a plain file"},
    };
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    std::ofstream(dir_ / "kept.txt") << "kept";
    fs::create_symlink(dir_ / "kept.txt", dir_ / "link.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOptions o = Headless();
        o.dataDir = (dir_ / "data").string();
        c.set(o);
        const Run run = RunWith(o);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(Lines(run.err), 1) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_FALSE(fs::exists(dir_ / "data")) << "the game did not start";
    }
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
    // With --dev the same script runs.
    GameOptions o = Headless();
    o.dev = true;
    o.scriptFile = Script("\xEF\xBB\xBF" "0.1 dev AddCoin\n");
    EXPECT_EQ(RunWith(o).status, 0);
}

TEST_F(HostileStartTest, ARefusedWindowedStartAlsoShowsItsMessageInABox) {
    auto holder = engine::PrefsStore::Open(dir_);
    std::vector<std::string> boxes;
    engine::SetErrorBoxHandler([&](const std::string& title, const std::string& message) {
        boxes.push_back(title + ": " + message);
    });
    // As on a desktop: the start gets past the display check to the store.
    engine::RenderDevice::SetWindowProbe([] { return true; });
    GameOptions windowed = Options();
    windowed.headless = false;
    const Run run = RunWith(windowed);
    engine::RenderDevice::SetWindowProbe(nullptr);
    engine::SetErrorBoxHandler(nullptr);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], HasSubstr("Another Presidium process is already using the data folder"));
    EXPECT_THAT(run.err, HasSubstr("Another Presidium process"));
    // Headless runs have a terminal: no box.
    EXPECT_EQ(RunWith(Headless()).status, 1);
    EXPECT_EQ(boxes.size(), 1u);
}

} // namespace
