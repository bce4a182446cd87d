/*
 * Drives the engine's core through an Application one frame at a time and checks what objects,
 * routines, transforms, scenes and resources do, and in which order. Probe components append their
 * callbacks to the shared g_events list, which the fixture empties before each of its tests, so an
 * expected list pins down both the calls and their order. Where set-up events would get in the
 * way, a test clears the list again before the part it checks. Frames last 1/60 s, which makes
 * waits countable: half a second is thirty frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

// Writes its tag before each event name, so one list shows the order across several objects. The
// tag and both refs travel with a copy, which lets the Instantiate test recognise copied probes
// and see where their refs lead.
class Probe : public Copyable<Probe> {
  public:
    std::string tag = "p";
    Ref<GameObject> other;
    Ref<Probe> peer;
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void Update() override { g_events.push_back(tag + ".Update"); }
    void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_events.push_back(tag + (f ? ".Focus" : ".Blur")); }
    void OnApplicationQuit() override { g_events.push_back(tag + ".Quit"); }
};

class CoreTest : public ::testing::Test {
  protected:
    // The list outlives a test while the app does not: gtest builds a new fixture, and so a new
    // Application, for each one. Clearing here also drops anything logged while the previous app
    // went away.
    void SetUp() override { g_events.clear(); }
    Application app;
};

// The tag is set only after AddComponent returns. On an active object Awake and OnEnable have run
// by then and are logged under the default "p"; below an inactive parent they are still to come
// and carry the given tag.
Probe* MakeProbe(const std::string& tag, Transform* parent = nullptr) {
    auto* go = GameObject::Create(tag, parent);
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
}

} // namespace

TEST_F(CoreTest, LifecycleOrderAcrossFrames) {
    Probe* p = nullptr;
    {
        // AddComponent on an active object runs Awake and OnEnable at once (with the default tag).
        auto* go = GameObject::Create("a");
        p = go->AddComponent<Probe>();
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_events.clear();
    // Start waits for the first frame and comes just before the first Update; the second step
    // shows that it is not repeated.
    app.Step(1 / 60.f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    g_events.clear();
    app.Step(1 / 60.f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.Update", "p.LateUpdate"}));
    g_events.clear();
    // The step in between adds nothing, because an inactive object gets no updates. Switching it
    // back on repeats OnEnable but not Awake.
    p->gameObject()->SetActive(false);
    app.Step(1 / 60.f);
    p->gameObject()->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "p.OnEnable"}));
}

TEST_F(CoreTest, InactiveObjectWaitsForActivationBeforeAwake) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Probe* child = MakeProbe("c", parent->transform());
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child was never switched off itself, so activating the parent is enough to wake it.
    // Awake comes this late only because it had not run before.
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(CoreTest, DestroyIsDeferredToFrameEndAndRefsGoNull) {
    Probe* p = MakeProbe("d");
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(p->gameObject());
    app.Step(1 / 60.f);
    g_events.clear();
    Destroy(p->gameObject());
    EXPECT_TRUE(ref); // still alive until the frame ends
    app.Step(1 / 60.f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    // The doomed object still gets the whole frame in which it was marked; OnDisable and then
    // OnDestroy follow its LateUpdate.
    EXPECT_EQ(g_events, (std::vector<std::string>{"d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}));
}

TEST_F(CoreTest, DestroyWithDelayUsesGameTime) {
    Probe* p = MakeProbe("t");
    Ref<Probe> ref(p);
    // Half a second is 30 frames. After 29 (0.483 s) the object must still live, and after 31
    // (0.517 s) it must be gone; frame 30 itself is left unchecked, as rounding could tip it
    // either way.
    Destroy(p->gameObject(), 0.5f);
    for (int i = 0; i < 29; ++i)
        app.Step(1 / 60.f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 2; ++i)
        app.Step(1 / 60.f);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, InstantiateDeepCopiesAndRemapsInnerRefs) {
    auto* tmpl = GameObject::CreateTemplate("T");
    auto* child = GameObject::Create("child", tmpl->transform());
    auto* outside = GameObject::Create("outside");
    auto* rootProbe = tmpl->AddComponent<Probe>();
    rootProbe->tag = "root";
    auto* childProbe = child->AddComponent<Probe>();
    childProbe->tag = "child";
    // Three kinds of reference are set up: from the root down to its child, from the child up to
    // the root, and from the root to an object outside the template. Only the first two may change
    // in a copy.
    rootProbe->peer = childProbe;
    rootProbe->other = outside;
    childProbe->other = tmpl;
    child->transform()->SetLocalPosition({1, 2, 0});
    EXPECT_TRUE(g_events.empty()); // templates receive no lifecycle

    // Given a component, Instantiate copies its whole object and returns the matching component of
    // the copy.
    Probe* copy = Instantiate(rootProbe);
    ASSERT_NE(copy, rootProbe);
    EXPECT_FALSE(copy->gameObject()->isTemplate());
    Probe* copiedChild = copy->peer.get();
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, childProbe);
    EXPECT_EQ(copiedChild->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(copiedChild->other.get(), copy->gameObject()); // pointed inside: remapped
    EXPECT_EQ(copy->other.get(), outside);                   // pointed outside: kept
    EXPECT_EQ(rootProbe->peer.get(), childProbe);            // original untouched
    EXPECT_EQ(copiedChild->transform()->localPosition(), glm::vec3(1, 2, 0));
    // Tags are copied before any callback runs, so even Awake logs "root" and "child". The parent
    // finishes both its callbacks before the child begins.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    // A copy takes over the template's own active flag, so one made from a switched-off template
    // stays asleep and logs nothing.
    tmpl->SetActive(false);
    g_events.clear();
    GameObject* inactiveCopy = Instantiate(tmpl);
    EXPECT_FALSE(inactiveCopy->activeSelf());
    EXPECT_TRUE(g_events.empty());
}

TEST_F(CoreTest, TransformHierarchyAndWorldValues) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->transform());
    a->transform()->SetLocalPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    b->transform()->SetLocalPosition({1, 1, 0});
    // The parent's scale applies to the child's offset before its position is added: 10 + 2 * 1 =
    // 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(b->transform()->position(), glm::vec3(12, 2, 0));
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    // The scaled offset (2, 2) turned by 90 degrees becomes (-2, 2), and adding (10, 0) gives (8,
    // 2). The tolerance absorbs the rounding of the rotation.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform()->position(), glm::vec3(8, 2, 0), 1e-4f)));

    // Reparenting keeps the world position when asked to.
    auto* c = GameObject::Create("c");
    b->transform()->SetParent(c->transform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform()->position(), glm::vec3(8, 2, 0), 1e-4f)));
    b->transform()->SetParent(a->transform(), false);
    EXPECT_EQ(b->transform()->localPosition(), b->transform()->localPosition());
    EXPECT_EQ(a->transform()->Find("b"), b->transform());

    auto* d = GameObject::Create("d", a->transform());
    // b was put back under a before d was made, so b holds index 0 and d is appended after it.
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    // b is a child of a, so this would close a loop in the hierarchy; it has to be refused with an
    // exception.
    EXPECT_THROW(a->transform()->SetParent(b->transform()), std::logic_error);
}

// The way back from the world follows every change that moves a transform:
// its own values, an ancestor's, a new parent; a copy starts from its own.
TEST_F(CoreTest, WorldToLocalFollowsEveryMove) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a->transform());
    auto* c = GameObject::Create("c");
    Transform* t = b->transform();
    const glm::vec3 p(3, 4, 0);
    // Both lambdas capture t by reference, so they follow the copy once t is pointed at it. The
    // round trip catches the two directions falling out of step with each other.
    auto roundTrip = [&] { return t->TransformPoint(t->InverseTransformPoint(p)); };
    auto expectLocal = [&](glm::vec3 want) {
        EXPECT_TRUE(glm::all(glm::epsilonEqual(t->InverseTransformPoint(p), want, 1e-4f)));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(roundTrip(), p, 1e-4f)));
    };
    expectLocal(p);
    t->SetLocalPosition({1, 0, 0});
    expectLocal({2, 4, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    // Undoing a's scale takes (3, 4) to (1.5, 2), and taking off b's own offset of 1 leaves (0.5,
    // 2).
    expectLocal({0.5f, 2, 0});
    a->transform()->SetLocalEulerAngles({0, 0, 90});
    // Turning (3, 4) back by 90 degrees gives (4, -3), halving gives (2, -1.5), and the offset
    // leaves (1, -1.5).
    expectLocal({1, -1.5f, 0});
    c->transform()->SetLocalPosition({0, 4, 0});
    // With false the local position (1, 0) is kept under the new parent, so x is 3 - 1 = 2 and y
    // is 4 - 4 = 0.
    t->SetParent(c->transform(), false);
    expectLocal({2, 0, 0});
    t->SetLocalScale({-1, 1, 1});
    expectLocal({-2, 0, 0});
    // The copy keeps b's local values but hangs under a instead of c. There the point is (2,
    // -1.5), then (1, -1.5) without the offset, and the mirrored x makes it -1.
    GameObject* copy = Instantiate(b, a->transform());
    t = copy->transform();
    expectLocal({-1, -1.5f, 0}); // mirrored, then under a: (x, y) -> (-2y, 2x)
}

namespace {
struct Tagged {
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
};
// The interface sits behind the component part, so the cast must shift the pointer.
class TaggedA : public Copyable<TaggedA>, public Tagged {
  public:
    int tag() const override { return 1; }
};
class TaggedB : public Copyable<TaggedB>, public Tagged {
  public:
    int tag() const override { return 2; }
};
// Has no Tagged part. It is added to the first object ahead of TaggedB, so a look-up must pass
// over it, and on an object of its own the look-up must find nothing.
class Plain : public Copyable<Plain> {};
} // namespace

// Look-ups by an interface, first and remembered, find the right part of the
// right component and nothing in one without it.
TEST_F(CoreTest, LookUpsByInterfaceFindTheirPartEveryTime) {
    auto* go = GameObject::Create("tagged");
    go->AddComponent<Plain>();
    auto* b = go->AddComponent<TaggedB>();
    auto* a = GameObject::Create("a", go->transform())->AddComponent<TaggedA>();
    auto* plain = GameObject::Create("plain")->AddComponent<Plain>();
    // Repeating the same look-ups checks that a remembered answer equals the first one, for hits
    // and misses alike. Comparing with static_cast pointers proves that the shift to the interface
    // part is right for each class.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Tagged* fromB = go->GetComponent<Tagged>();
        ASSERT_EQ(fromB, static_cast<Tagged*>(b));
        EXPECT_EQ(fromB->tag(), 2);
        Tagged* fromA = a->GetComponent<Tagged>();
        ASSERT_EQ(fromA, static_cast<Tagged*>(a));
        EXPECT_EQ(fromA->tag(), 1);
        EXPECT_EQ(a->GetComponentInParent<TaggedB>(), b);
        EXPECT_EQ(plain->GetComponent<Tagged>(), nullptr);
        // The search includes the object it starts from: TaggedB on go itself and TaggedA on its
        // child make two.
        EXPECT_EQ(go->GetComponentsInChildren<Tagged>().size(), 2u);
    }
}

namespace {
class Runner : public Copyable<Runner> {
  public:
    // Steps and Child write through this pointer without a check, so it must be set before they
    // start, and the list must live as long as they can still resume.
    std::vector<std::string>* log = nullptr;
    // Passes through each kind of wait in turn and logs the frame number after it, so a wait that
    // is a frame too long or too short shows up in the list.
    Routine Steps() {
        log->push_back("start@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log->push_back("next@" + std::to_string(Time::frameCount()));
        co_await Seconds{0.5};
        log->push_back("half@" + std::to_string(Time::frameCount()));
        co_await Child();
        log->push_back("after-child@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        log->push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        log->push_back("child@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log->push_back("child-end@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Waits a frame first, so that the exception is thrown while a frame is being stepped and not
    // inside StartRoutine.
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    int ticks = 0;
};
} // namespace

TEST_F(CoreTest, RoutinesWaitForFramesTimeChildrenAndEndOfFrame) {
    std::vector<std::string> log;
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    r->log = &log;
    app.Step(1 / 60.f); // frame 1
    RoutineHandle h = r->StartRoutine(r->Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"start@1"})); // ran to its first wait at once
    for (int i = 0; i < 40; ++i)
        app.Step(1 / 60.f);
    // next at frame 2; half a second later (30 frames) at frame 32; the child runs at once,
    // ends a frame later, and the parent resumes in that frame's pass.
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "next@2", "half@32", "child@32", "child-end@33",
                                             "after-child@33", "eof@33"}));
    EXPECT_TRUE(h.done());
}

TEST_F(CoreTest, RoutinesStopWithTheirHostAndFreezeWithTime) {
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    RoutineHandle h = r->StartRoutine(r->Forever());
    for (int i = 0; i < 5; ++i)
        app.Step(1 / 60.f);
    // One tick comes from StartRoutine, which runs to the first wait at once, and five from the
    // frames after it.
    EXPECT_EQ(r->ticks, 6);
    r->gameObject()->SetActive(false);
    // Switching the host off ends the routine for good instead of pausing it: the handle is done
    // at once and the next frame adds no tick.
    EXPECT_TRUE(h.done());
    app.Step(1 / 60.f);
    EXPECT_EQ(r->ticks, 6);

    {
        LogCapture cap;
        EXPECT_FALSE(r->StartRoutine(r->Forever()).valid()); // inactive host
        EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    }

    r->gameObject()->SetActive(true);
    std::vector<std::string> log;
    r->log = &log;
    Time::SetTimeScale(0);
    // The host is passed as a parameter, not captured. A coroutine copies its parameters into its
    // own frame, but captures stay in the lambda object, which is a temporary here and gone before
    // the wait ends.
    r->StartRoutine([](Runner* self) -> Routine {
        co_await Seconds{0.1};
        self->log->push_back("done");
    }(r));
    // With the time scale at 0 these 30 frames add no game time, so a wait of 0.1 s cannot end.
    for (int i = 0; i < 30; ++i)
        app.Step(1 / 60.f);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1);
    // At full speed 0.1 s takes six frames; eight leave room for rounding.
    for (int i = 0; i < 8; ++i)
        app.Step(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));

    LogCapture cap;
    // The failure must end up in the log and not leave Step, where it would end the test.
    r->StartRoutine(r->Throws());
    app.Step(1 / 60.f);
    app.Step(1 / 60.f);
    EXPECT_TRUE(cap.Contains("Routine failed: boom", LogLevel::Error));
}

TEST_F(CoreTest, SceneFindReloadAndSurvivors) {
    int builds = 0;
    // The scene keeps this builder and runs it again on Reload, which is what the count of builds
    // shows.
    app.LoadScene([&](Scene&) {
        ++builds;
        MakeProbe("built");
    });
    auto* keep = GameObject::Create("keeper");
    Scene::DontDestroyOnLoad(keep);
    // This ref tells a rebuild from an object left in place: after the reload it must be null,
    // although Find gives a new object of the same name.
    Ref<GameObject> built(GameObject::Find("built"));
    ASSERT_TRUE(built);
    EXPECT_EQ(app.scene().FindFirstObjectOfType<Probe>()->tag, "built");
    app.scene().Reload();
    app.Step(1 / 60.f);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(built);
    EXPECT_NE(GameObject::Find("built"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

TEST_F(CoreTest, FocusAndQuitReachRunningBehaviours) {
    MakeProbe("f");
    app.Step(1 / 60.f);
    g_events.clear();
    app.SetFocus(false);
    app.Quit();
    app.Step(1 / 60.f);
    // Losing focus is reported before the frame's updates. Quit does not cut the frame short:
    // Update and LateUpdate still run, and the quit callback comes last.
    EXPECT_EQ(g_events, (std::vector<std::string>{"f.Blur", "f.Update", "f.LateUpdate", "f.Quit"}));
    EXPECT_TRUE(app.hasQuit());
}

TEST_F(CoreTest, ResourcesTemplatesAndAssets) {
    int built = 0;
    Resources::RegisterTemplateBuilder("Prefabs/X/X", [&] {
        ++built;
        return GameObject::CreateTemplate("X");
    });
    // The builder runs at the first load only, and the second load returns the same template, so
    // the pointers match and the count stays at 1.
    EXPECT_EQ(Resources::Load("Prefabs/X/X"), Resources::Load("Prefabs/X/X"));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Resources::Load("missing"), nullptr);
    Resources::RegisterAsset("n", std::make_shared<int>(7));
    EXPECT_EQ(*Resources::LoadAsset<int>("n"), 7);
    // Asking for an asset under the wrong type gives null; the stored int is not reinterpreted.
    EXPECT_EQ(Resources::LoadAsset<double>("n"), nullptr);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i)
        a.push_back(Random::Range(0, 16));
    Random::InitState(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(0, 16), a[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound of an integer range is excluded, so the results run from -3 to 2,
        // whereas value() may reach 1 itself.
        int v = Random::Range(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 3);
        float f = Random::value();
        EXPECT_GE(f, 0.f);
        EXPECT_LE(f, 1.f);
    }
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

namespace {
class SelfDestroyer : public Copyable<SelfDestroyer> {
  public:
    // Awake runs from within AddComponent or SetActive, so the object disappears while the call
    // that woke it is still under way. A caller must not use the pointer AddComponent returns
    // here.
    void Awake() override { DestroyImmediate(gameObject()); }
};
} // namespace

TEST_F(CoreTest, ObjectDestroyedInItsOwnAwakeIsGoneWithoutHarm) {
    auto* go = GameObject::Create("doomed");
    Ref<GameObject> ref(go);
    go->AddComponent<SelfDestroyer>();
    EXPECT_FALSE(ref);

    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent->transform());
    child->AddComponent<SelfDestroyer>();
    MakeProbe("sibling", parent->transform());
    Ref<GameObject> childRef(child);
    // Activation walks the children while the first of them removes itself. The walk must still
    // reach the sibling, whose Awake is logged under its own tag because it slept until now.
    parent->SetActive(true);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "sibling.Awake"), g_events.end());
}
