#include <gtest/gtest.h>

#include <string>

#include "content/DesktopWindow.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/core/Log.h"

class DesktopWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { IPlayerPrefs::OpenInMemory(); }
};

TEST_F(DesktopWindowTest, KeepsThePlacementAcrossAStore) {
    EXPECT_FALSE(DesktopWindow::Stored());
    const engine::WindowPlacement placement{-300, 40, 720, 1280, true};
    DesktopWindow::Store(placement);
    EXPECT_EQ(DesktopWindow::Stored(), placement);
}

// Leaving fullscreen asks for the kept size again: one too small to play in
// (a tampered entry, a window a window manager let shrink) is raised, the rest kept.
TEST_F(DesktopWindowTest, AKeptWindowTooSmallToPlayInOpensAtTheSmallestSize) {
    const struct {
        const char* text;
        engine::WindowPlacement expect;
    } cases[] = {
        {R"({"x":5,"y":6,"width":1,"height":1,"fullscreen":true})", {5, 6, 64, 64, true}},
        {R"({"x":5,"y":6,"width":63,"height":900,"fullscreen":false})", {5, 6, 64, 900, false}},
        {R"({"x":5,"y":6,"width":64,"height":64,"fullscreen":false})", {5, 6, 64, 64, false}},
    };
    for (const auto& c : cases) {
        IPlayerPrefs::SetString(DesktopWindow::KEY, c.text);
        EXPECT_EQ(DesktopWindow::Stored(), c.expect) << c.text;
    }
}

TEST_F(DesktopWindowTest, AnUnreadableEntryOpensTheWindowAfreshAndSaysSo) {
    const std::string bad[] = {
        "",
        "not json",
        R"({"x":1,"y":2,"width":3})",
        R"({"x":1,"y":2,"width":"wide","height":4,"fullscreen":false})",
        R"({"x":1,"y":2,"width":0,"height":4,"fullscreen":false})",
        R"({"x":1,"y":2,"width":99999999,"height":4,"fullscreen":false})",
        R"({"x":1e300,"y":2,"width":3,"height":4,"fullscreen":false})",
        R"([1,2,3,4,false])",
    };
    for (const std::string& text : bad) {
        IPlayerPrefs::SetString(DesktopWindow::KEY, text);
        engine::LogCapture log;
        EXPECT_FALSE(DesktopWindow::Stored()) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << text;
        // The entry is left as it was: the next window the game sees replaces it.
        EXPECT_EQ(IPlayerPrefs::GetString(DesktopWindow::KEY), text);
    }
    // An entry of another kind than text.
    IPlayerPrefs::SetInt(DesktopWindow::KEY, 7);
    EXPECT_FALSE(DesktopWindow::Stored());
}
