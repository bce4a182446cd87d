/*
 * Checks the local analytics and social SDKs, which write their records as JSON lines into a data
 * folder, and the device bridge that derives orientation from the window size. Analytics events
 * collect in memory until a send appends them to the file, and a failed send keeps them. Social
 * initialisation is answered later, by a step of the application or a direct pump, and only then
 * are activations recorded. Both SDKs keep static state, so the fixture resets them around each
 * test and points them at a folder of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/DeviceBridge.h"
#include "platform/sdk/JsonLines.h"
#include "platform/sdk/Sdk.h"

using namespace engine;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parses each line by itself, so a blank or broken line throws and fails the test. A file that
// cannot be opened gives an empty list.
std::vector<json> ReadLines(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(json::parse(line));
    return out;
}

class SdkTest : public ::testing::Test {
  protected:
    // The process id and the test name keep runs side by side out of each other's folders. The
    // folder is removed and not made again here, so a successful send also shows that the SDK
    // creates it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("presidium-sdk-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        AnalyticsSdk::Reset();
        SocialSdk::Reset();
        SetSdkDataFolder(dir);
    }
    // Buffered events and pending answers would otherwise reach the next test in the same process.
    void TearDown() override {
        AnalyticsSdk::Reset();
        SocialSdk::Reset();
        fs::remove_all(dir);
    }
    // A folder that cannot be made: its parent is a plain file.
    fs::path Unwritable() {
        fs::create_directories(dir);
        std::ofstream(dir / "plain").put('x');
        return dir / "plain" / "data";
    }
    fs::path dir;
};

} // namespace

TEST_F(SdkTest, EventsWaitInMemoryUntilSentAsJsonLines) {
    // Logging before initialisation throws, and the event is not kept: the file below holds only
    // the three logged afterwards.
    EXPECT_THROW(AnalyticsSdk::LogEvent("character_upgrade", {{"level", int64_t{5}}}), std::logic_error);
    AnalyticsSdk::Initialize({"key", 10, false});
    AnalyticsSdk::LogEvent("level_start", {{"level", int64_t{4}}});
    AnalyticsSdk::LogEvent("unlock_character", {{"name", std::string("Mayor Quill")}});
    EXPECT_EQ(AnalyticsSdk::bufferedCount(), 2u);
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));

    EXPECT_TRUE(AnalyticsSdk::SendEventsNow());
    EXPECT_EQ(AnalyticsSdk::bufferedCount(), 0u);
    AnalyticsSdk::LogEvent("level_finish", {{"level", int64_t{3}}, {"bonus", 2.5}, {"first", true}});
    EXPECT_TRUE(AnalyticsSdk::SendEventsNow());
    EXPECT_TRUE(AnalyticsSdk::SendEventsNow()); // nothing left: nothing written

    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[0]["params"]["level"], 4);
    EXPECT_EQ(lines[1]["params"]["name"], "Mayor Quill");
    // Compared as parsed objects, so the order of the keys does not matter but the number,
    // fraction and boolean must keep their values.
    EXPECT_EQ(lines[2]["params"], json::parse(R"({"bonus": 2.5, "first": true, "level": 3})"));
    EXPECT_TRUE(lines[2]["time"].is_string());
    EXPECT_EQ(lines[2]["session"], 1);
    // An empty name is refused even when analytics is running, with a different exception from the
    // one for a missing initialisation.
    EXPECT_THROW(AnalyticsSdk::LogEvent(""), std::invalid_argument);
}

TEST_F(SdkTest, AFailedSendIsReportedAndLosesNothing) {
    AnalyticsSdk::Initialize({});
    AnalyticsSdk::LogEvent("time_upgrade", {{"level", int64_t{2}}});
    AnalyticsSdk::LogEvent("income_upgrade", {{"level", int64_t{7}}});
    {
        // Having no folder at all is only a warning, while a folder that cannot be made, tried
        // next, is an error that names the path. Each capture lives in its own block, so it counts
        // the messages of one send.
        AnalyticsSdk::SetDataFolder({});
        LogCapture log;
        EXPECT_FALSE(AnalyticsSdk::SendEventsNow());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
    {
        AnalyticsSdk::SetDataFolder(Unwritable());
        LogCapture log;
        EXPECT_FALSE(AnalyticsSdk::SendEventsNow());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Entries()[0].message.find("plain"), std::string::npos) << log.Entries()[0].message;
        EXPECT_EQ(AnalyticsSdk::bufferedCount(), 2u);
    }
    AnalyticsSdk::SetDataFolder(dir);
    EXPECT_TRUE(AnalyticsSdk::SendEventsNow());
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Both events survive two failed sends and arrive in the order they were logged.
    EXPECT_EQ(lines[1]["event"], "income_upgrade");
}

TEST_F(SdkTest, TextThatIsNotUtf8IsWrittenSafely) {
    AnalyticsSdk::Initialize({});
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on such text by
    // default, so the writer has to deal with it. The newline must be escaped in the file, or one
    // event would spread over two lines.
    AnalyticsSdk::LogEvent("unlock_character", {{"name", std::string("bad \xff byte \"quoted\"\n")}});
    EXPECT_TRUE(AnalyticsSdk::SendEventsNow());
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    const std::string name = lines[0]["params"]["name"];
    EXPECT_NE(name.find("\"quoted\"\n"), std::string::npos);
}

TEST_F(SdkTest, TheAgentStartsAnalyticsAndSendsOnPause) {
    Application app;
    auto* agent = GameObject::Create("analytics")->AddComponent<AnalyticsAgent>();
    (void)agent;
    // Adding the component is enough to initialise analytics; no step has run yet.
    EXPECT_TRUE(AnalyticsSdk::IsInitialized());
    AnalyticsSdk::LogEvent("character_upgrade", {{"level", int64_t{5}}});
    // No explicit send follows: pausing and one step must empty the buffer into the file.
    app.SetPaused(true);
    app.Step(0.016f);
    EXPECT_EQ(AnalyticsSdk::bufferedCount(), 0u);
    EXPECT_EQ(ReadLines(dir / "analytics.jsonl").size(), 1u);
}

TEST_F(SdkTest, InitialisationAnswersLaterAndEveryRequestIsAnswered) {
    Application app;
    int answers = 0;
    // The answer is queued and not called inside Init, which the checks after it prove. By the
    // time it runs the flag is already set, so the callback may activate at once.
    SocialSdk::Init([&] {
        ++answers;
        EXPECT_TRUE(SocialSdk::IsInitialized());
        SocialSdk::ActivateApp();
    });
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(answers, 0);
    // A resume while the first request is pending asks again (the caller only checks the flag).
    SocialSdk::Init([&] {
        ++answers;
        SocialSdk::ActivateApp();
    });
    // The second request is queued beside the first and not merged with it, so one step gives two
    // answers.
    EXPECT_EQ(SocialSdk::pendingInits(), 2);
    app.Step(0.016f);
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_TRUE(SocialSdk::ActivateApp());

    const auto lines = ReadLines(dir / "activations.jsonl");
    // One activation from each of the two callbacks and one from the direct call after the step.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "activate_app");
    EXPECT_EQ(lines[0]["app"], app.identifier);
}

TEST_F(SdkTest, ActivationsAreRefusedBeforeInitialisationAndFailuresReported) {
    {
        LogCapture log;
        EXPECT_FALSE(SocialSdk::ActivateApp());
        EXPECT_TRUE(log.Contains("Social SDK: app activation before initialisation; not recorded",
                                 LogLevel::Warning));
    }
    // A null callback is allowed, and Pump completes the request without an application to step.
    SocialSdk::Init(nullptr);
    SocialSdk::Pump();
    SocialSdk::SetDataFolder(Unwritable());
    LogCapture log;
    EXPECT_FALSE(SocialSdk::ActivateApp());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SdkTest, EachRunStartsTheSdksAfreshAndTheNextTakesOverWhatOneCouldNotWrite) {
    {
        Runtime run;
        AnalyticsSdk::Initialize({});
        SocialSdk::Init(nullptr);
        SocialSdk::Pump();
        ASSERT_TRUE(SocialSdk::IsInitialized());
        // Makes the send below fail, so that one event is still in memory when this run ends.
        AnalyticsSdk::SetDataFolder(Unwritable());
        AnalyticsSdk::LogEvent("level_start", {{"level", int64_t{4}}});
        LogCapture log;
        EXPECT_FALSE(AnalyticsSdk::SendEventsNow());
        // Left pending when the run ends. It must be dropped, neither called on the way out nor by
        // the next run.
        SocialSdk::Init([] { ADD_FAILURE() << "an answer reached a run that did not ask"; });
    }
    Runtime next;
    // A new run clears the flags, the pending requests and the folder, but not the unsent event.
    EXPECT_FALSE(AnalyticsSdk::IsInitialized());
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::pendingInits(), 0);
    EXPECT_TRUE(AnalyticsSdk::filePath().empty());
    EXPECT_EQ(AnalyticsSdk::bufferedCount(), 1u) << "the event the last run could not write";
    AnalyticsSdk::Initialize({});
    AnalyticsSdk::LogEvent("level_finish", {{"level", int64_t{4}}});
    // The folder is needed only by the time of the send, so it can be set after the event is
    // logged.
    AnalyticsSdk::SetDataFolder(dir);
    EXPECT_TRUE(AnalyticsSdk::SendEventsNow());
    const auto lines = ReadLines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The event taken over comes before the new run's own.
    EXPECT_EQ(lines[0]["event"], "level_start");
    EXPECT_EQ(lines[1]["event"], "level_finish");
    // Analytics was initialised twice in this process, yet the new run's session is 1, so the
    // number does not carry on from the run before.
    EXPECT_EQ(lines[1]["session"], 1);
}

TEST(DeviceBridgeTest, TheWindowDecidesOrientationAndTablet) {
    // The shape decides, not the pixel count: 1536 by 2048 has a ratio of 1.33 and is a tablet,
    // while 1080 by 1920 and 540 by 960 share 1.78 and are not. A window wider than tall counts as
    // turned by 90 degrees, a square one as portrait, and an empty one as an upright phone.
    const struct {
        int w, h;
        bool tablet;
        int rotation, orientation;
    } cases[] = {
        {1080, 1920, false, DeviceBridge::ROTATION_0, DeviceBridge::ORIENTATION_PORTRAIT},
        {540, 960, false, DeviceBridge::ROTATION_0, DeviceBridge::ORIENTATION_PORTRAIT},
        {1080, 2340, false, DeviceBridge::ROTATION_0, DeviceBridge::ORIENTATION_PORTRAIT},
        {1536, 2048, true, DeviceBridge::ROTATION_0, DeviceBridge::ORIENTATION_PORTRAIT},
        {2048, 1536, true, DeviceBridge::ROTATION_90, DeviceBridge::ORIENTATION_LANDSCAPE},
        {1920, 1080, false, DeviceBridge::ROTATION_90, DeviceBridge::ORIENTATION_LANDSCAPE},
        {1000, 1000, true, DeviceBridge::ROTATION_0, DeviceBridge::ORIENTATION_PORTRAIT},
        {0, 0, false, DeviceBridge::ROTATION_0, DeviceBridge::ORIENTATION_PORTRAIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The source refers to the loop's case, so it is replaced on each pass and taken away
        // after the loop.
        DeviceBridge::SetDisplaySizeSource([&] { return std::pair{c.w, c.h}; });
        EXPECT_EQ(DeviceBridge::IsTablet(), c.tablet);
        EXPECT_EQ(DeviceBridge::DisplayRotation(), c.rotation);
        EXPECT_EQ(DeviceBridge::ConfigurationOrientation(), c.orientation);
        // Rotation and orientation together always describe a device that is portrait when upright.
        const int r = DeviceBridge::DisplayRotation(), o = DeviceBridge::ConfigurationOrientation();
        const bool naturallyLandscape =
            (r == DeviceBridge::ROTATION_0 && o == DeviceBridge::ORIENTATION_LANDSCAPE) ||
            (r == DeviceBridge::ROTATION_90 && o == DeviceBridge::ORIENTATION_PORTRAIT);
        EXPECT_FALSE(naturallyLandscape);
    }
    // Without a source the bridge falls back to 1080 by 1920.
    DeviceBridge::SetDisplaySizeSource(nullptr);
    EXPECT_EQ(DeviceBridge::displaySize(), (std::pair{1080, 1920}));
    EXPECT_EQ(DeviceBridge::NaturalOrientation(), DeviceBridge::Orientation::Portrait);
}

// A device that takes no bytes: the failure shows even though the file opened.
TEST(JsonLinesTest, AWriteThatFailsAfterOpeningIsReported) {
    // This Linux device opens like a plain file but fails writes for lack of space, so only a
    // check after the opening can notice the error.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string error;
    EXPECT_FALSE(sdk_detail::AppendLines("/dev/full", std::string(100000, 'x') + "\n", error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}
