/*
 * Checks how long a listener on the event bus keeps being called: tied to the active state of its
 * object, tied to its destruction, or left behind by a component that is gone. The tests raise
 * both events through Raise and read the counters in Hud.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventDispatcherExtension.h"
#include "platform/core/GameObject.h"

namespace {

using Halvane::Common::EventDispatcherExtension;

struct Hud : engine::Copyable<Hud> {
    void OnMerge(const std::any&) { ++merges; }
    void OnLevel() { ++levels; }
    int merges = 0;
    int levels = 0;
};

class EventLifetimeTest : public SceneTest {
  protected:
    ~EventLifetimeTest() override {
        // Removes by key without naming a listener, since the last test leaves its own registered.
        EventDispatcher::Instance().RemoveListener(EventKey::DO_MERGE);
        EventDispatcher::Instance().RemoveListener(EventKey::LEVEL_CHANGED);
    }
    static void Raise() {
        EventDispatcher::Instance().Dispatch(EventKey::DO_MERGE);
        EventDispatcher::Instance().Dispatch(EventKey::LEVEL_CHANGED);
    }
};

TEST_F(EventLifetimeTest, UntilDisableFollowsTheActiveState) {
    engine::GameObject* go = engine::GameObject::Create("hud");
    Hud* hud = go->AddComponent<Hud>();
    // Two registrations through the same lifetime component: both stay tied to it.
    EventDispatcherExtension::RegisterListener(hud, EventKey::DO_MERGE, &Hud::OnMerge, true);
    EventDispatcherExtension::RegisterListener(hud, EventKey::LEVEL_CHANGED, &Hud::OnLevel, true);
    EXPECT_EQ(go->GetComponents<Halvane::Common::EvenDisableListener>().size(), 1u);
    Raise();
    go->SetActive(false);
    Raise();
    go->SetActive(true);
    Raise();
    // Of the three raises, the one made while the object was inactive does not count: 1, still 1,
    // then 2.
    EXPECT_EQ(hud->merges, 2);
    EXPECT_EQ(hud->levels, 2);
    engine::Destroy(go);
    // Destruction is deferred, so a frame has to pass before the next raise.
    Frames(1);
    Raise(); // nothing left to call
    EXPECT_EQ(Halvane::Common::IntEventObserver::Instance().ListenerCount(15), 0u);
}

TEST_F(EventLifetimeTest, UntilDestroyIgnoresDeactivation) {
    engine::GameObject* go = engine::GameObject::Create("hud");
    Hud* hud = go->AddComponent<Hud>();
    EventDispatcherExtension::RegisterListener(hud, EventKey::DO_MERGE, &Hud::OnMerge, false);
    // Registered with false, the listener stays through inactivity, so the next raise takes merges
    // from 0 to 1.
    go->SetActive(false);
    Raise();
    EXPECT_EQ(hud->merges, 1);
    engine::Destroy(go);
    Frames(1);
    EXPECT_EQ(Halvane::Common::IntEventObserver::Instance().ListenerCount(15), 0u);
}

TEST_F(EventLifetimeTest, ADestroyedComponentThatForgotToLeaveIsNotCalled) {
    engine::GameObject* go = engine::GameObject::Create("hud");
    Hud* hud = go->AddComponent<Hud>();
    // Goes straight to the dispatcher, so no lifetime component removes the entry when hud is
    // destroyed.
    EventDispatcher::Instance().AddListener(EventKey::DO_MERGE, hud, &Hud::OnMerge);
    engine::Destroy(go);
    Frames(1);
    EXPECT_NO_FATAL_FAILURE(Raise()); // under the address sanitizer a call would show as a use after free
}

} // namespace
