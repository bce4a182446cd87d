/*
 * Runs screenshot series and single captures, then judges them by the files in a temporary folder
 * and by the captured log lines. A series spreads over many frames, so a test starts it with Shot
 * and then steps the application until it should be done. While it runs, the time scale is 0 and
 * the screen may have another size; the tests check that both come back, also after an
 * interruption. A fixed clock makes the file names predictable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "devtools/Screenshoter.h"
#include "devtools_fixture.h"
#include "platform/core/GameObject.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

class ScreenshoterTest : public DevToolsTest {
  protected:
    // Sets the folder and the fixed clock before the component's first frame. Tests may still
    // replace the clock, the path or the list of devices before calling Shot.
    Screenshoter* Make(const fs::path& folder) {
        auto* s = engine::GameObject::Create("Screenshoter")->AddComponent<Screenshoter>();
        s->path = folder.string();
        s->now = May1st;
        Step();
        return s;
    }
    // A folder that does not exist gives an empty set, the same as an empty folder.
    std::set<std::string> Files(const fs::path& folder) const {
        std::set<std::string> names;
        if (fs::is_directory(folder))
            for (const auto& e : fs::directory_iterator(folder))
                names.insert(e.path().filename().string());
        return names;
    }
    // Returns the Info messages that begin with the prefix, in the order they were logged; rfind
    // from position 0 can match only at the start.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Info && e.message.rfind(prefix, 0) == 0) out.push_back(e.message);
        return out;
    }
};

TEST_F(ScreenshoterTest, TheBuiltInListOfDevices) {
    const auto& list = Screenshoter::DefaultResolutions;
    ASSERT_EQ(list.size(), 11u);
    // The space at the end of "iPhone XR " belongs to the name, and the lookup is exact, so
    // dropping it would find nothing.
    const std::pair<std::string, std::pair<int, int>> some[] = {{"iPhone 4", {640, 960}},
                                                                {"iPhone XR ", {828, 1792}},
                                                                {"HD", {1080, 1920}},
                                                                {"iPad Pro 12.9", {2048, 2732}}};
    for (const auto& [name, size] : some) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.name == name; });
        ASSERT_NE(it, list.end()) << '"' << name << '"';
        EXPECT_EQ(it->width, size.first);
        EXPECT_EQ(it->height, size.second);
        // The built-in entries checked here have dp sizes equal to their pixel sizes; the Fold
        // entry below gives its own.
        EXPECT_EQ(it->widthDp, it->width);
        EXPECT_EQ(it->heightDp, it->height);
    }
    // The double space is the name's own trailing space followed by the separator.
    EXPECT_EQ(list[6].ToString(), "[iPhone XR  (828x1792) (828dp x 1792dp)]");
    EXPECT_EQ(Screenshoter::Resolution("Fold", 1768, 2208, 884, 1104).ToString(),
              "[Fold (1768x2208) (884dp x 1104dp)]");
}

TEST_F(ScreenshoterTest, FileNamesCarryTheLocalDateAndTime) {
    const std::time_t t = std::chrono::system_clock::to_time_t(May1st());
    std::tm local{};
    // Converts back in the same time zone that May1st used, so the expected 13:45:02 holds
    // wherever the test runs.
    localtime_r(&t, &local);
    EXPECT_EQ(Screenshoter::FileName("HD", local), "HD Screenshot 2024-05-01 134502.png");
}

TEST_F(ScreenshoterTest, TheSeriesWritesOneFilePerDeviceIntoANewFolder) {
    const fs::path folder = dir / "not/yet/there";
    Screenshoter* s = Make(folder);
    s->Shot();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(s->Running());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "game time stops while capturing";
    // The series finishes although the time scale is 0, so its waits cannot depend on scaled time.
    Run(11 * 0.6f);
    EXPECT_FALSE(s->Running());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    std::set<std::string> expected;
    std::vector<std::string> progress, saved;
    for (size_t i = 0; i < Screenshoter::DefaultResolutions.size(); ++i) {
        const std::string& name = Screenshoter::DefaultResolutions[i].name;
        const std::string file = name + " Screenshot 2024-05-01 134502.png";
        expected.insert(file);
        progress.push_back(fmt::format("Capture {}/11 {}", i + 1, name));
        saved.push_back("Screenshot saved to " + (folder / file).string());
    }
    EXPECT_EQ(Files(folder), expected);
    // Files are compared as a set, but log lines as vectors, so their order and number matter too.
    EXPECT_EQ(Lines("Capture "), progress);
    EXPECT_EQ(Lines("Screenshot saved to "), saved);
}

TEST_F(ScreenshoterTest, EachEntryGetsItsOwnScreenSizeWhenTheScreenCanResize) {
    Screenshoter* s = Make(dir.path());
    s->resolutions = {{"Tall", 720, 1560}, {"Tablet", 1536, 2048}};
    std::vector<std::pair<int, int>> sizes, captured;
    // Keeps each requested size and applies it to Screen at once, so the clock below sees the size
    // in force at the capture.
    s->resizeScreen = [&](int w, int h) {
        sizes.emplace_back(w, h);
        engine::Screen::SetSize(w, h);
        return true;
    };
    s->now = [&] { // asked at the moment of each capture
        captured.emplace_back(engine::Screen::width(), engine::Screen::height());
        return May1st();
    };
    s->Shot();
    Run(2 * 0.6f);
    EXPECT_FALSE(s->Running());
    // Two entries also mean that the clock is asked exactly once per picture.
    EXPECT_EQ(captured, (std::vector<std::pair<int, int>>{{720, 1560}, {1536, 2048}}));
    EXPECT_EQ(sizes.back(), (std::pair<int, int>{270, 480})) << "the screen goes back to its size";
    EXPECT_EQ(engine::Screen::width(), 270);
}

TEST_F(ScreenshoterTest, AMissingOrUnusableFolderIsReported) {
    Screenshoter* s = Make("");
    s->Shot();
    EXPECT_TRUE(log.Contains("Select Path ", LogLevel::Error));
    EXPECT_FALSE(s->Running());

    // A plain file where a parent folder is needed makes creating the folder fail whatever the
    // user's permissions are.
    std::ofstream(dir / "file") << "x";
    s->path = (dir / "file" / "shots").string(); // under a file: cannot be made
    s->Shot();
    EXPECT_TRUE(log.Contains("Invalid Path ", LogLevel::Error));
    EXPECT_FALSE(s->Running());
    // A series that could not start must not leave the game paused.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenshoterTest, TwoCapturesInOneSecondShareTheirName) {
    Screenshoter* s = Make(dir.path());
    s->Capture("Same");
    Step();
    s->Capture("Same");
    Step();
    // With the clock fixed both captures get the same name, so one file remains although two saves
    // are logged.
    EXPECT_EQ(Files(dir.path()), (std::set<std::string>{"Same Screenshot 2024-05-01 134502.png"}));
    EXPECT_EQ(Lines("Screenshot saved to ").size(), 2u);
    log.Clear();
    // A single capture logs its name without the "1/11" counter of a series; the log was cleared
    // so that only this line is found.
    s->DoCapture({"HD", 1080, 1920});
    Step();
    EXPECT_EQ(Lines("Capture "), (std::vector<std::string>{"Capture HD"}));
}

TEST_F(ScreenshoterTest, ASecondShotOrAnInterruptionKeepsTheTimeScale) {
    // A scale other than 1 shows that the earlier value is restored, not just a default.
    engine::Time::SetTimeScale(0.5f);
    Screenshoter* s = Make(dir.path());
    s->Shot();
    Step(5);
    s->Shot(); // ignored: it would remember the paused time as the one to restore
    EXPECT_TRUE(log.Contains("A screenshot series is already running", LogLevel::Warning));
    Run(11 * 0.6f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);

    s->Shot();
    Step(5);
    // Deactivating the object ends the series and restores the scale at once: no frame is stepped
    // before the checks.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->Running());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(ScreenshoterTest, AFailedWriteIsNotReportedAsSaved) {
    Screenshoter* s = Make(dir.path());
    s->Shot();
    // Only one frame, so that the folder vanishes before the first picture is saved; a later
    // removal would leave a "saved" line in the log.
    Step();
    fs::remove_all(dir.path()); // the folder goes away under the series
    Run(11 * 0.6f);
    EXPECT_TRUE(Lines("Screenshot saved to ").empty());
    EXPECT_GT(log.Count(LogLevel::Error), 0);
}

} // namespace
