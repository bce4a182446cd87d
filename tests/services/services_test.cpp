/*
 * Checks the analytics and social wrappers by what their SDKs write as JSON lines into a temporary
 * folder. Analytics events wait in a buffer until they are sent, while activations follow from the
 * component's start and from resumes, with frames stepped so that the SDK can answer. Both SDKs
 * keep their state in statics, so the fixture resets them before and after each test and points
 * them at its own folder.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/storage/StorageTestUtil.h"
#include "services/Analytics.h"
#include "services/GameFacebook.h"

namespace {

// Gives one parsed object per line, in file order. A missing file gives an empty list, so "nothing
// written yet" needs no special case; a blank or malformed line throws and fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class ServicesTest : public ::testing::Test {
  protected:
    ServicesTest() {
        engine::Log::SetQuiet(true);
        // Reset comes before the folder is set, so that nothing left by an earlier test is carried
        // into this one.
        engine::AnalyticsSdk::Reset();
        engine::SocialSdk::Reset();
        engine::AnalyticsSdk::SetDataFolder(dir.path());
        engine::SocialSdk::SetDataFolder(dir.path());
    }
    ~ServicesTest() override {
        engine::AnalyticsSdk::Reset();
        engine::SocialSdk::Reset();
        engine::Log::SetQuiet(false);
    }
    std::vector<nlohmann::json> AnalyticsLines() const { return ReadLines(dir / "analytics.jsonl"); }
    std::vector<nlohmann::json> Activations() const { return ReadLines(dir / "activations.jsonl"); }

    // Declared first and so destroyed last: the folder outlives the application and its objects.
    TempDir dir;
    engine::LogCapture log;
    engine::Application app;
};

TEST_F(ServicesTest, EventsReachTheFileWithTheirNamesAndParametersInOrder) {
    engine::AnalyticsSdk::Initialize({});
    ir::Analytics::LogEvent("level_start", {{"level", 4}});
    ir::Analytics::LogEvent("level_finish", {{"level", 3}});
    ir::Analytics::LogEvent("unlock_character", {{"name", "Oskar Halvorsen"}});
    ir::Analytics::LogEvent("app_opened");
    ir::Analytics::LogEventString("screen", "name", "album");
    EXPECT_TRUE(AnalyticsLines().empty()); // buffered until sent
    ir::Analytics::SendNow();

    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["event"], "level_start");
    // The nested braces build an object from key and value pairs, here {"level": 4}, not an array.
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"level", 4}}));
    EXPECT_EQ(lines[1]["event"], "level_finish");
    EXPECT_EQ(lines[1]["params"], nlohmann::json({{"level", 3}}));
    EXPECT_EQ(lines[2]["params"], nlohmann::json({{"name", "Oskar Halvorsen"}}));
    EXPECT_EQ(lines[3]["event"], "app_opened");
    // An event logged without parameters still reads back with empty ones.
    EXPECT_TRUE(lines[3]["params"].empty());
    EXPECT_EQ(lines[4]["params"], nlohmann::json({{"name", "album"}}));
}

TEST_F(ServicesTest, AnalyticsFailuresAreSwallowed) {
    // Not started: the SDK refuses the event.
    EXPECT_NO_THROW(ir::Analytics::LogEvent("character_upgrade", {{"level", 5}}));
    EXPECT_NO_THROW(ir::Analytics::LogEventString("x", "y", "z"));
    EXPECT_EQ(engine::AnalyticsSdk::bufferedCount(), 0u);

    engine::AnalyticsSdk::Initialize({});
    // Nothing may stay in the buffer from this call, or the count of 1 at the end would be 2.
    EXPECT_NO_THROW(ir::Analytics::LogEvent("", {})); // refused: no name

    // A folder that cannot be made: the send fails inside the SDK, the event stays buffered.
    std::ofstream(dir / "blocked") << "a file, not a folder";
    engine::AnalyticsSdk::SetDataFolder(dir / "blocked");
    ir::Analytics::LogEvent("time_upgrade", {{"level", 2}});
    EXPECT_NO_THROW(ir::Analytics::SendNow());
    EXPECT_EQ(engine::AnalyticsSdk::bufferedCount(), 1u);
}

TEST_F(ServicesTest, ActivationAtStartAfterTheSdkStartsAndOnEveryResume) {
    engine::GameObject::Create("Social")->AddComponent<GameFacebook>();
    // The start is asked for as soon as the component is added, before any frame has run; the
    // answer comes during the steps below.
    EXPECT_EQ(engine::SocialSdk::pendingInits(), 1);
    app.Step(1.0f / 60.0f);
    app.Step(1.0f / 60.0f);
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
    ASSERT_EQ(Activations().size(), 1u);

    app.SetPaused(true);
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(Activations().size(), 1u); // pausing reports nothing
    app.SetPaused(false);
    app.Step(1.0f / 60.0f);
    // With the SDK already running, the resume activates directly: one line from the start plus
    // one from the resume.
    EXPECT_EQ(Activations().size(), 2u);
    EXPECT_EQ(engine::SocialSdk::pendingInits(), 0); // already started: no new start
}

TEST_F(ServicesTest, AResumeWhileTheSdkIsStartingAsksAgainAndEachAnswerActivates) {
    auto* social = engine::GameObject::Create("Social")->AddComponent<GameFacebook>();
    // Called directly, before any frame, so the first request is still unanswered. The second is
    // not merged with it: two requests are pending, and each answer writes its own line, giving
    // two activations.
    social->OnApplicationPause(false);
    EXPECT_EQ(engine::SocialSdk::pendingInits(), 2);
    app.Step(1.0f / 60.0f);
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(Activations().size(), 2u);
}

} // namespace
