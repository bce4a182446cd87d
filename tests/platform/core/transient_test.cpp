#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

// What a template declares, next to what one running object finds for itself.
class Counter : public Copyable<Counter> {
  public:
    Counter() = default;
    Counter(const Counter&) = default;

    std::string label = "counter";
    int step = 1;
    Ref<GameObject> part; // declared: a copy points at its own part

    Transient<int, -1> slot;
    Transient<bool, true> stale;
    Transient<std::vector<int>> seen;
    Transient<Ref<GameObject>> found; // found at run time: a copy finds its own
    Transient<GameObject*> owner;

    void Awake() override { g_events.push_back(label + ".Awake"); }
    void Start() override {
        g_events.push_back(label + ".Start");
        slot = 7;
        stale = false;
        seen->push_back(step);
        found = part.get();
        owner = gameObject();
    }
};

// `auto v = member;`, a pass by value and assigning one to another would read
// or carry another object's value: none of them compiles.
static_assert(!std::is_convertible_v<const Transient<int>&, Transient<int>>);
static_assert(!std::is_copy_assignable_v<Transient<int>>);
static_assert(std::is_assignable_v<Transient<int>&, int>);
static_assert(std::is_constructible_v<Transient<int>, const Transient<int>&>); // as an owner's member

} // namespace

TEST(TransientTest, ACopyOfARunningObjectKeepsWhatItDeclaresAndStartsTheRestAfresh) {
    Application app;
    g_events.clear();
    GameObject* live = GameObject::Create("live");
    GameObject* part = GameObject::Create("part", live->transform());
    auto* counter = live->AddComponent<Counter>();
    counter->label = "original";
    counter->step = 3;
    counter->part = part;
    app.Step(1.0f / 60.0f);
    ASSERT_EQ(counter->slot, 7);
    ASSERT_EQ(counter->found.get(), part);

    GameObject* copyObject = Instantiate(live);
    auto* copy = copyObject->GetComponent<Counter>();
    ASSERT_NE(copy, counter);
    EXPECT_EQ(copy->label, "original");
    EXPECT_EQ(copy->step, 3);
    EXPECT_EQ(copy->part.get(), copyObject->transform()->GetChild(0)->gameObject());
    // Before its own Start the copy holds the initial values, not the original's.
    EXPECT_EQ(copy->slot, -1);
    EXPECT_TRUE(copy->stale);
    EXPECT_TRUE(copy->seen.empty());
    EXPECT_EQ(copy->found.get(), nullptr);
    EXPECT_EQ(copy->owner.get(), nullptr);

    // The copy lives its own life: it awakens and starts, and finds its own.
    app.Step(1.0f / 60.0f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"counter.Awake", "original.Start", "original.Awake",
                                                  "original.Start"}));
    EXPECT_EQ(copy->found.get(), copy->part.get());
    EXPECT_EQ(copy->owner.get(), copyObject);
    EXPECT_EQ(copy->seen.size(), 1u);
    // The original is untouched by being copied.
    EXPECT_EQ(counter->slot, 7);
    EXPECT_FALSE(counter->stale);
    EXPECT_EQ(counter->found.get(), part);
    EXPECT_EQ(counter->owner.get(), live);
}
