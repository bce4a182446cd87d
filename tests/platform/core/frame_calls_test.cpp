// The frame leaves out the Update and LateUpdate calls a type does not
// override; every override must still run, however the type reaches it.
#include <gtest/gtest.h>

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

} // namespace
