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
