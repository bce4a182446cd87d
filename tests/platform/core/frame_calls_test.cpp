// The frame leaves out the Update and LateUpdate calls a type does not
// override; every override must still run, however the type reaches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Overrides nothing per frame.
class Still : public Copyable<Still> {};

// Overrides in a base that is not the copied type.
class Ticking : public Behaviour {
  public:
    void Update() override { g_calls.push_back(name() + ".Update"); }
};
class FromBase : public Copyable<FromBase, Ticking> {};

// Overrides out of reach of the copy helper.
class Hidden : public Copyable<Hidden> {
  private:
    void LateUpdate() override { g_calls.push_back(name() + ".LateUpdate"); }
};

// Derived from a copied type without the helper, overriding there.
class Still2 : public Still {
  public:
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Still2>(*this); }
    void Update() override { g_calls.push_back(name() + ".Update"); }
};

TEST(FrameCallsTest, EveryOverrideRunsAndTheDefaultsAreLeftOut) {
    Application app;
    g_calls.clear();
    Behaviour* still = GameObject::Create("still")->AddComponent<Still>();
    GameObject::Create("base")->AddComponent<FromBase>();
    GameObject::Create("hidden")->AddComponent<Hidden>();
    GameObject::Create("derived")->AddComponent<Still2>();
    app.Step(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"base.Update", "derived.Update", "hidden.LateUpdate"}));
    EXPECT_EQ(still->frameCalls(), 0);

    // A copy keeps its calls; disabled, it has none until enabled again.
    GameObject* copy = Instantiate(GameObject::Find("base"));
    copy->SetName("copy");
    auto* ticking = copy->GetComponent<FromBase>();
    ticking->SetEnabled(false);
    g_calls.clear();
    app.Step(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"base.Update", "derived.Update", "hidden.LateUpdate"}));
    ticking->SetEnabled(true);
    g_calls.clear();
    app.Step(1 / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"base.Update", "derived.Update", "copy.Update",
                                                 "hidden.LateUpdate"}));
}

// Turns another behaviour off and a third on from its Update.
class Switcher : public Copyable<Switcher> {
  public:
    Behaviour* off = nullptr;
    Behaviour* on = nullptr;
    void Update() override {
        g_calls.push_back(name() + ".Update");
        if (off) off->SetEnabled(false);
        if (on) on->SetEnabled(true);
        off = on = nullptr;
    }
};

// The per-frame lists keep the order in which behaviours began to run, also
// when many stop and start among ones that need no call, and a change made
// during the pass shows from the next frame on (a stopped one at once).
TEST(FrameCallsTest, CallsKeepTheirOrderAsBehavioursStopAndStart) {
    Application app;
    std::vector<Behaviour*> ticking;
    for (int i = 0; i < 40; ++i) {
        GameObject::Create("still" + std::to_string(i))->AddComponent<Still>();
        ticking.push_back(GameObject::Create("t" + std::to_string(i))->AddComponent<FromBase>());
    }
    app.Step(1 / 60.f);
    // Stop all but every fifth, enough to close the lists' gaps, then restart
    // two: they run after those that kept running.
    for (int i = 0; i < 40; ++i)
        if (i % 5 != 0) ticking[static_cast<size_t>(i)]->SetEnabled(false);
    app.Step(1 / 60.f);
    ticking[7]->SetEnabled(true);
    ticking[3]->SetEnabled(true);
    g_calls.clear();
    app.Step(1 / 60.f);
    std::vector<std::string> want;
    for (int i = 0; i < 40; i += 5)
        want.push_back("t" + std::to_string(i) + ".Update");
    want.push_back("t7.Update");
    want.push_back("t3.Update");
    EXPECT_EQ(g_calls, want);

    auto* sw = GameObject::Create("switch")->AddComponent<Switcher>();
    app.Step(1 / 60.f);
    ticking[0]->SetEnabled(false);
    ticking[0]->SetEnabled(true); // back at once, now after the switch
    sw->off = ticking[0];         // stopped before its turn: not called
    sw->on = ticking[1];          // joins during the pass: from the next frame
    g_calls.clear();
    app.Step(1 / 60.f);
    want = {"t5.Update",  "t10.Update", "t15.Update", "t20.Update", "t25.Update",
            "t30.Update", "t35.Update", "t7.Update",  "t3.Update",  "switch.Update"};
    EXPECT_EQ(g_calls, want);
    g_calls.clear();
    app.Step(1 / 60.f);
    want.push_back("t1.Update");
    EXPECT_EQ(g_calls, want);
}

} // namespace

// A hook that adds hooks (moving the list) and removes itself while it runs
// still finishes; the added ones run from their phase on, the removed one no more.
TEST(FrameCallsTest, HooksAddedAndRemovedWhileRunning) {
    Application app;
    std::vector<std::string> calls;
    Application::HookId self = 0;
    std::string tag = "first";
    self = app.AddHook(Application::Phase::Input, [&app, &calls, &self, tag] {
        for (int i = 0; i < 64; ++i)
            app.AddHook(Application::Phase::Animate, [&calls, i] {
                if (i == 0) calls.push_back("added");
            });
        app.RemoveHook(self);
        calls.push_back(tag); // the callable's own state, read after the list moved
    });
    app.AddHook(Application::Phase::Render, [&calls] { calls.push_back("render"); });
    app.Step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added", "render"}));
    calls.clear();
    app.Step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"added", "render"}));
}

// Within a phase the engine's hooks run in their declared places whatever
// order the modules hooked in, then the unplaced ones in the order added. One
// placed before the running hook while its phase runs waits for the next
// frame, and the running one is not run twice.
TEST(FrameCallsTest, HooksRunInTheirPlacesWhicheverModuleHookedInFirst) {
    using Place = Application::HookPlace;
    Application app;
    std::vector<std::string> calls;
    auto hook = [&](Place place, std::string name) {
        app.AddHook(
            Application::Phase::Input, [&calls, name] { calls.push_back(name); }, place);
    };
    hook(Place::Unplaced, "tool");
    hook(Place::UiStep, "ui");
    app.AddHook(
        Application::Phase::Input,
        [&] {
            calls.push_back("tweenClock");
            if (calls.size() < 8) hook(Place::EventPump, "pump");
        },
        Place::TweenClock);
    hook(Place::InputStep, "input");
    hook(Place::Unplaced, "test");
    app.Step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "ui", "tweenClock", "tool", "test"}));
    calls.clear();
    app.Step(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"pump", "input", "ui", "tweenClock", "tool", "test"}));
}
