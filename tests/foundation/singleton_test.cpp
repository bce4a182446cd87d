/*
 * Checks how each kind of component singleton comes by its instance: made empty on request,
 * required in the scene, kept across loads, or copied from a registered template. A component
 * registers itself in its creation step, and Instance returns the registered one or else looks for
 * one before falling back on its kind's own rule. The tests tell these paths apart by the warnings
 * and errors in the log, so their counts matter as much as the pointers.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "foundation/EventDispatcher.h"
#include "foundation/PoolManager.h"
#include "foundation/SingletonMono.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

using engine::LogLevel;

// Counts its OnAwake calls, which shows whether a duplicate was stopped before that step.
struct FreeThing : engine::Copyable<FreeThing, SingletonFree<FreeThing>> {
    void OnAwake() override { ++awakened; }
    int awakened = 0;
    int value = 0;
};
struct BoundThing : engine::Copyable<BoundThing, SingletonBind<BoundThing>> {};
struct KeptThing : engine::Copyable<KeptThing, SingletonBindAlive<KeptThing>> {};
struct LoadedThing : engine::Copyable<LoadedThing, SingletonResources<LoadedThing>> {
    int value = 0;
};

using SingletonKindsTest = SceneTest;

TEST_F(SingletonKindsTest, FreeKindMakesAnEmptyInstanceWithAWarning) {
    PoolManager* pm = PoolManager::Instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Class PoolManager not found! Create empty instance", LogLevel::Warning));
    EXPECT_EQ(pm->gameObject()->name(), "PoolManager");
    EXPECT_TRUE(engine::Scene::SurvivesLoad(pm->gameObject()));
    EXPECT_EQ(PoolManager::Instance(), pm);
    // The second request finds the registered instance, so the warning is not repeated.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    pm->PreLoad();

    // Destroying the object clears the registration; the next request looks again.
    engine::Destroy(pm->gameObject());
    Frames(1);
    FreeThing* placed = engine::GameObject::Create("placed")->AddComponent<FreeThing>();
    EXPECT_EQ(FreeThing::Instance(), placed);
    EXPECT_NE(PoolManager::Instance(), nullptr);
    // Only the second empty PoolManager adds a warning; the placed FreeThing was found without
    // one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// The duplicate is switched off at once but destroyed only with the next frame, so the pointer
// from AddComponent can still be read until then.
TEST_F(SingletonKindsTest, ADuplicateIsReportedAndTakenAwayBeforeItsOnAwake) {
    FreeThing* first = engine::GameObject::Create("first")->AddComponent<FreeThing>();
    engine::GameObject* second = engine::GameObject::Create("second");
    FreeThing* dup = second->AddComponent<FreeThing>();
    EXPECT_TRUE(
        log.Contains("[MonoSingleton] Class (anonymous namespace)::FreeThing is initialized multiple times",
                     LogLevel::Warning));
    EXPECT_EQ(first->awakened, 1);
    EXPECT_EQ(dup->awakened, 0);
    EXPECT_FALSE(second->activeInHierarchy());
    engine::Ref<engine::GameObject> secondRef(second);
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(FreeThing::Instance(), first); // the duplicate's end left the registration alone
}

TEST_F(SingletonKindsTest, BindKindMustBePlaced) {
    EXPECT_EQ(BoundThing::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Class BoundThing must be added to scene before run!", LogLevel::Error));
    // One that was never active is neither registered nor found.
    engine::GameObject* go = engine::GameObject::Create("bound");
    go->SetActive(false);
    BoundThing* b = go->AddComponent<BoundThing>();
    EXPECT_EQ(BoundThing::Instance(), nullptr);
    go->SetActive(true); // its creation step registers it
    EXPECT_EQ(BoundThing::Instance(), b);
    // One error for each of the two failed requests; the last one succeeded and added none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// The builder runs on the first load and again on Reload, hence two builds. The kept object is
// made outside it, so finding the same pointer afterwards can only mean that it survived.
TEST_F(SingletonKindsTest, AliveKindsSurviveAReload) {
    int builds = 0;
    app.LoadScene([&](engine::Scene&) {
        ++builds;
        engine::GameObject::Create("plain")->AddComponent<FreeThing>();
    });
    KeptThing* kept = engine::GameObject::Create("kept")->AddComponent<KeptThing>();
    FreeThing* plain = FreeThing::Instance();
    engine::Ref<FreeThing> plainRef(plain);
    app.scene().Reload();
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(KeptThing::Instance(), kept);
    EXPECT_FALSE(plainRef);
    EXPECT_NE(FreeThing::Instance(), nullptr); // the rebuilt scene's own
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A failed request is not remembered: once the template is registered under the expected path, the
// next one succeeds. That path holds the class name twice, as folder and as file.
TEST_F(SingletonKindsTest, ResourcesKindCopiesItsTemplate) {
    EXPECT_EQ(LoadedThing::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[LoadedThing] Wrong resources path: Prefabs/LoadedThing/LoadedThing!",
                             LogLevel::Error));

    engine::GameObject* templ = engine::GameObject::CreateTemplate("LoadedThing");
    templ->AddComponent<LoadedThing>()->value = 7;
    engine::Resources::RegisterTemplate("Prefabs/LoadedThing/LoadedThing", templ);
    LoadedThing* made = LoadedThing::Instance();
    ASSERT_NE(made, nullptr);
    // The instance must be a separate copy, or changes made in play would end up in the template.
    EXPECT_NE(made, templ->GetComponent<LoadedThing>());
    EXPECT_EQ(made->value, 7);
    EXPECT_FALSE(made->gameObject()->isTemplate());
    EXPECT_EQ(LoadedThing::Instance(), made);
}

// This singleton is no component, so the test needs no scene fixture.
TEST(PlainSingletonTest, EventDispatcherIsMadeOnceAndInitialisedOnce) {
    EventDispatcher& a = EventDispatcher::Instance();
    EXPECT_EQ(&a, &EventDispatcher::Instance());
    EXPECT_TRUE(a.initialized());
}

} // namespace
