// A run context owns the engine's state: what one run made is gone when it
// ends, and a run made inside another neither sees nor touches the outer one's.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SocialSdk.h"

using namespace engine;

namespace {

// Lives outside any run, so it still holds the names after a run has ended. Each test that reads
// it clears it first.
std::vector<std::string> g_destroyed;

// Records the owner's name from OnDestroy, which needs the game object to be still reachable when
// the callback runs. A second call would show as a repeated name.
class Noted : public Copyable<Noted> {
  public:
    void OnDestroy() override { g_destroyed.push_back(gameObject()->name()); }
};

// Leaves something of every kind behind in the current run.
Ref<GameObject> Fill(Application& app, const std::string& name, std::vector<std::string>& hookCalls) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Noted>();
    Scene::DontDestroyOnLoad(go);
    Resources::RegisterTemplate(name, GameObject::CreateTemplate(name + "Template"));
    Screen::SetSize(300, 500);
    Time::SetTimeScale(0.5f);
    Input::Install(app);
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    // The hook holds hookCalls by reference, so the caller's vector must outlive the application,
    // while the name is copied because the parameter may be gone when the hook runs.
    app.AddHook(Application::Phase::Input, [&hookCalls, name] { hookCalls.push_back(name); });
    // One frame runs here, so after Fill the frame count of a new run is 1 and the hook has added
    // the name once.
    app.Step(0.1f);
    // A Ref tests false once its object is destroyed, so callers can ask about the object after
    // its run has ended, where a raw pointer would dangle.
    return Ref<GameObject>(go);
}

// Call this before making an Application in the run, as it expects none to be current. The width
// of 1080 and time scale of 1 differ from the 300 and 0.5 that Fill sets, so state carried over
// from Fill would show.
void ExpectEmpty() {
    EXPECT_TRUE(Scene::Active().roots().empty());
    EXPECT_EQ(Scene::Active().runningCount(), 0u);
    EXPECT_FALSE(Resources::Has("first"));
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Application::Current(), nullptr);
}

} // namespace

TEST(RuntimeTest, TwoRunsOneAfterTheOtherShareNothing) {
    g_destroyed.clear();
    std::vector<std::string> hookCalls;
    Ref<GameObject> kept;
    {
        // The run is declared before the application, so the application is destroyed first, while
        // its run still exists.
        Runtime first;
        Application app;
        kept = Fill(app, "first", hookCalls);
        ASSERT_TRUE(kept);
        EXPECT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(hookCalls, std::vector<std::string>{"first"});
    }
    EXPECT_FALSE(kept) << "the run's objects end with it";
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"first"}) << "told they are destroyed, once";

    Runtime second;
    ExpectEmpty();
    Application app;
    app.Step(0.1f);
    // The vector still holds the one entry from the first run; a surviving hook would have added a
    // second "first" during this step.
    EXPECT_EQ(hookCalls, std::vector<std::string>{"first"}) << "no hook of the first run";
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST(RuntimeTest, ARunMadeInsideAnotherLeavesTheOuterOneAsItWas) {
    g_destroyed.clear();
    std::vector<std::string> hookCalls;
    // No Runtime is made for the outer side: it uses the run that is already current when the test
    // starts.
    Application outerApp;
    const Ref<GameObject> outer = Fill(outerApp, "outer", hookCalls);
    {
        Runtime inner;
        EXPECT_EQ(Scene::Active().Find("outer"), nullptr);
        ExpectEmpty();
        Application innerApp;
        Fill(innerApp, "inner", hookCalls);
        EXPECT_EQ(Scene::Active().Find("inner")->name(), "inner");
    }
    // Leaving the block ends only the inner run, so "outer" must not be in the list yet.
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"inner"});
    ASSERT_TRUE(outer);
    EXPECT_EQ(Scene::Active().Find("outer"), outer.get());
    EXPECT_TRUE(Resources::Has("outer"));
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(Application::Current(), &outerApp);
    EXPECT_EQ(Input::touchCount(), 1);
    outerApp.Step(0.1f);
    // The entries come from the outer Fill, the inner Fill and the step just above. An outer hook
    // running in the inner frame, or an inner one in this last frame, would add a fourth.
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"outer", "inner", "outer"}));
}

TEST(RuntimeTest, ARunDroppedBeforeALaterOneLeavesNoWayBackToIt) {
    Runtime& base = Runtime::Current();
    LogCapture log;
    auto first = std::make_unique<Runtime>();
    auto second = std::make_unique<Runtime>();
    // Dropped out of order on purpose: the second run was made later and is still current, so it
    // must stay current.
    first.reset();
    EXPECT_TRUE(log.Contains("a run context is dropped while a later one is still current", LogLevel::Error));
    EXPECT_EQ(&Runtime::Current(), second.get());
    second.reset();
    // The run before the second was the first, which is gone, so the current one must go back past
    // it to the base.
    EXPECT_EQ(&Runtime::Current(), &base);
    Screen::SetSize(300, 500);
    EXPECT_EQ(Screen::width(), 300);
}

TEST(RuntimeTest, AnApplicationEndedWhileALaterRunIsCurrentClearsItsOwnScene) {
    g_destroyed.clear();
    // Held by pointer so that it can be ended inside the inner block, before the inner
    // application.
    auto outerApp = std::make_unique<Application>();
    GameObject::Create("outer")->AddComponent<Noted>();
    {
        Runtime inner;
        Application innerApp;
        GameObject::Create("inner")->AddComponent<Noted>();
        outerApp.reset();
        EXPECT_EQ(g_destroyed, std::vector<std::string>{"outer"});
        ASSERT_NE(Scene::Active().Find("inner"), nullptr);
        EXPECT_EQ(Application::Current(), &innerApp);
    }
    // "inner" is added only when the block ends its own application and run.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_TRUE(Scene::Active().roots().empty());
    EXPECT_EQ(Application::Current(), nullptr);
    Application again; // the outer run has no application left
}

// A misuse: the application outlives its run. It ends without reaching the
// run that is gone, or the one current when it ends.
TEST(RuntimeTest, AnApplicationOutlivingItsRunEndsWithoutTouchingAnyRun) {
    LogCapture log;
    GameObject* here = GameObject::Create("here");
    // Declared outside the block, so the run is destroyed first and the application is left
    // without it.
    std::unique_ptr<Application> app;
    {
        Runtime run;
        app = std::make_unique<Application>();
        app->Step(0.1f);
    }
    // The error is logged when the run ends, before the application itself is reset.
    EXPECT_TRUE(log.Contains("a run context is dropped while its application still runs", LogLevel::Error));
    app.reset();
    EXPECT_EQ(Scene::Active().Find("here"), here);
}

TEST(RuntimeTest, RunsMadeOneAfterTheOtherDrawTheSameNumbersFromTheSeedGivenBeforeThem) {
    const auto draw = [] {
        std::vector<uint32_t> out;
        for (int i = 0; i < 6; ++i)
            out.push_back(Random::NextUInt());
        return out;
    };
    // Seeds the run that is current now; the runs made below start from this seed too.
    Random::InitState(9);
    std::vector<uint32_t> first, second;
    {
        Runtime run;
        first = draw();
    }
    {
        Runtime run;
        second = draw();
    }
    // Had the first run's six draws moved the outer stream on, the second run could have started
    // further along and differed.
    EXPECT_EQ(first, second);
    // The outer run's stream is where the seed left it, and the runs drew from that seed.
    EXPECT_EQ(draw(), first);
    Random::InitState(10);
    Runtime run;
    EXPECT_NE(draw(), first);
}

// An application has every engine module's hooks in their places from its
// start, before any module is used, and what was set going before it started
// moves from its first frame.
TEST(RuntimeTest, AnApplicationStartsWithEveryModulesHooks) {
    using Place = Application::HookPlace;
    using Phase = Application::Phase;
    // The second pass repeats the checks with a new run and application after the first ones have
    // ended.
    for (int run = 0; run < 2; ++run) {
        Runtime fresh;
        bool answered = false;
        // Requested before the application exists, so the answer can only be seen once the step
        // below has run. The callback refers to a local of this pass.
        SocialSdk::Init([&answered] { answered = true; });
        Pcm pcm;
        pcm.sampleRate = 1000;
        pcm.channels = 1;
        pcm.samples.assign(100, 0); // 0.1 s
        const auto voice = Audio::backend().Play(AudioClip::Create("beep", pcm), 1.0f, false);
        Application app;
        EXPECT_EQ(app.hookPlaces(Phase::Input), (std::vector<Place>{Place::InputStep, Place::UiStep,
                                                                    Place::SocialCalls, Place::TweenClock,
                                                                    Place::AnimationClock}));
        EXPECT_EQ(app.hookPlaces(Phase::Animate), (std::vector<Place>{Place::Tweens, Place::Animations}));
        EXPECT_TRUE(app.hookPlaces(Phase::Render).empty()) << "the render pass adds its own";
        EXPECT_EQ(app.hookPlaces(Phase::EndOfFrame), std::vector<Place>{Place::Sound});
        // One step of 0.2 s is longer than the clip, 100 samples at 1000 per second or 0.1 s, so a
        // single frame is enough for the voice to finish.
        app.Step(0.2f);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(Audio::backend().IsPlaying(voice));
        SocialSdk::Reset();
    }
}
