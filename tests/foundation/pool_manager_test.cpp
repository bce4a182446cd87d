/*
 * Exercises the object pool from both sides: copies going out and coming back, and pools made from
 * a manager's startup list. Tests talk to the pool through static calls keyed by the template, so
 * a manager and a template are made first and each step is then read back through the counts. A
 * copy is either waiting, inactive under the manager, or in play, and the counts must move
 * together. Startup tests build their managers themselves, because the mode has to be set before
 * the manager wakes.
 */
#include <gmock/gmock.h>

#include "SceneFixture.h"
#include "foundation/ObjectPoolExtensions.h"
#include "foundation/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

// Gives the template some data, so a test can tell whether a copy really took over the template's
// component.
struct Coin : engine::Copyable<Coin> {
    int value = 0;
};

class PoolManagerTest : public SceneTest {
  protected:
    // The template gets 5 while the member default is 0, so a 5 read from a copy can only have
    // come from the template.
    PoolManagerTest() {
        pool = engine::GameObject::Create("Pool")->AddComponent<PoolManager>();
        templ = engine::GameObject::CreateTemplate("coin");
        templ->AddComponent<Coin>()->value = 5;
    }
    PoolManager* pool = nullptr;
    engine::GameObject* templ = nullptr;
};

TEST_F(PoolManagerTest, SpawnAndRecycleMoveCopiesBetweenPoolAndPlay) {
    PoolManager::CreatePool(templ, 3);
    PoolManager::CreatePool(templ, 10); // a second pool for the same template is ignored
    EXPECT_EQ(PoolManager::CountPooled(templ), 3);
    EXPECT_EQ(PoolManager::CountSpawned(templ), 0);
    EXPECT_TRUE(templ->activeSelf()); // restored after making the copies
    for (engine::GameObject* c : PoolManager::GetPooled(templ)) {
        EXPECT_FALSE(c->activeSelf());
        // Waiting copies are parked under the manager's own transform, which is why Recycle has to
        // reparent as well as deactivate.
        EXPECT_EQ(c->transform()->parent(), pool->transform());
    }

    engine::GameObject* parent = engine::GameObject::Create("board");
    engine::GameObject* a = PoolManager::Spawn(templ, parent->transform(), glm::vec3(1, 2, 0));
    EXPECT_EQ(PoolManager::CountPooled(templ), 2);
    EXPECT_EQ(PoolManager::CountSpawned(templ), 1);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    // The position is applied relative to the given parent, not as a world position.
    EXPECT_EQ(a->transform()->localPosition(), glm::vec3(1, 2, 0));
    EXPECT_TRUE(PoolManager::IsSpawned(a));

    PoolManager::Recycle(a);
    EXPECT_EQ(PoolManager::CountPooled(templ), 3);
    EXPECT_EQ(PoolManager::CountSpawned(templ), 0);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), pool->transform());
    // Oldest first: the recycled copy waits behind the two others.
    EXPECT_EQ(PoolManager::GetPooled(templ).back(), a);

    // Starts with one unrelated entry to show that the last argument, true, appends instead of
    // clearing: 1 entry plus 3 waiting copies gives 4.
    std::vector<engine::GameObject*> list{parent};
    PoolManager::GetPooled(templ, list, true);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(PoolManager::CountAllPooled(), 3);
}

// Without a CreatePool call, Spawn still returns an active copy but keeps no record of it. Recycle
// then has no waiting list to return it to, so the copy is destroyed.
TEST_F(PoolManagerTest, WithoutAPoolCopiesAreUntrackedAndRecyclingDestroysThem) {
    engine::GameObject* c = PoolManager::Spawn(templ);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_FALSE(PoolManager::IsSpawned(c));
    EXPECT_EQ(PoolManager::CountSpawned(templ), 0);
    // Taken before Recycle, since the raw pointer could not tell afterwards that the object is
    // gone.
    engine::Ref<engine::GameObject> ref(c);
    PoolManager::Recycle(c);
    Frames(1);
    EXPECT_FALSE(ref);
}

// Copies can be destroyed by others while they wait. Spawn has to pass over such dead entries and
// make a new copy instead of returning one of them.
TEST_F(PoolManagerTest, DestroyedWaitingCopiesAreSkipped) {
    PoolManager::CreatePool(templ, 2);
    for (engine::GameObject* c : PoolManager::GetPooled(templ))
        engine::Destroy(c);
    Frames(1);
    engine::GameObject* fresh = PoolManager::Spawn(templ);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(PoolManager::IsSpawned(fresh));
    // Both dead entries have left the waiting list too, so the count is 0 and not 2.
    EXPECT_EQ(PoolManager::CountPooled(templ), 0);
    EXPECT_EQ(PoolManager::CountSpawned(templ), 1);
    EXPECT_EQ(fresh->GetComponent<Coin>()->value, 5);
}

TEST_F(PoolManagerTest, RecycleAllAndDestroyAll) {
    PoolManager::CreatePool(templ, 1);
    engine::GameObject* other = engine::GameObject::CreateTemplate("other");
    // A pool of size 0 makes no copies up front but still registers the template, so its copies
    // are tracked.
    PoolManager::CreatePool(other, 0);
    // The first Spawn takes the one waiting copy and the next two are made on demand. All three
    // come back, so the pool grows from 1 to 3.
    for (int i = 0; i < 3; ++i)
        PoolManager::Spawn(templ);
    PoolManager::Spawn(other);
    PoolManager::RecycleAll(templ);
    EXPECT_EQ(PoolManager::CountPooled(templ), 3);
    EXPECT_EQ(PoolManager::CountSpawned(other), 1);
    PoolManager::RecycleAll();
    EXPECT_EQ(PoolManager::CountPooled(other), 1);

    PoolManager::Spawn(templ);
    // At this point two copies wait and one is in play; both groups have to be emptied.
    PoolManager::DestroyAll(templ);
    EXPECT_EQ(PoolManager::CountPooled(templ), 0);
    EXPECT_EQ(PoolManager::CountSpawned(templ), 0);
    // The pool itself remains: the next copy is tracked.
    EXPECT_TRUE(PoolManager::IsSpawned(PoolManager::Spawn(templ)));
}

// These forms take a component of the template in place of its object and hand back the same
// component on the copy.
TEST_F(PoolManagerTest, TypedExtensionForms) {
    Coin* coinTempl = templ->GetComponent<Coin>();
    ObjectPoolExtensions::CreatePool(coinTempl, 2);
    Coin* c = ObjectPoolExtensions::Spawn(coinTempl, glm::vec3(0, 1, 0));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 5);
    EXPECT_EQ(ObjectPoolExtensions::CountSpawned(coinTempl), 1);
    EXPECT_THAT(ObjectPoolExtensions::GetSpawned(coinTempl), ::testing::ElementsAre(c));
    ObjectPoolExtensions::Recycle(c);
    EXPECT_EQ(ObjectPoolExtensions::GetPooled(coinTempl).size(), 2u);
}

class PoolStartupTest : public SceneTest {
  protected:
    // The object is switched off while the manager is added, so its creation step cannot run with
    // an empty list and the default mode. Switching it on afterwards starts it with the mode and
    // entry in place.
    PoolManager* MakePool(PoolManager::StartupPoolMode mode, engine::GameObject* templ, int size) {
        engine::GameObject* go = engine::GameObject::Create("Pool");
        go->SetActive(false);
        auto* pm = go->AddComponent<PoolManager>();
        pm->startupPoolMode = mode;
        pm->startupPools.push_back({size, templ});
        go->SetActive(true);
        return pm;
    }
};

TEST_F(PoolStartupTest, TheThreeStartupModes) {
    engine::GameObject* a = engine::GameObject::CreateTemplate("a");
    engine::GameObject* b = engine::GameObject::CreateTemplate("b");
    engine::GameObject* c = engine::GameObject::CreateTemplate("c");

    PoolManager* manual = MakePool(PoolManager::StartupPoolMode::CallManually, a, 2);
    Frames(1);
    EXPECT_EQ(PoolManager::CountPooled(a), 0);
    PoolManager::CreateStartupPools(manual);
    EXPECT_EQ(PoolManager::CountPooled(a), 2);
    PoolManager::CreateStartupPools(manual); // once only
    EXPECT_EQ(PoolManager::CountPooled(a), 2);

    // A later pool manager hands its entries over and is taken away.
    EXPECT_TRUE(manual->startupPoolsCreated());
    PoolManager* onCreate = MakePool(PoolManager::StartupPoolMode::OnCreate, b, 1);
    EXPECT_EQ(PoolManager::CountPooled(b), 1); // its own entries, made at once
    EXPECT_FALSE(onCreate->gameObject()->activeInHierarchy());
    EXPECT_EQ(PoolManager::Instance(), manual);
    Frames(1);
    // Still only the entry for a: the OnCreate manager built its pool for b itself and left
    // nothing in this list.
    EXPECT_EQ(manual->startupPools.size(), 1u);

    PoolManager* firstFrame = MakePool(PoolManager::StartupPoolMode::OnFirstFrame, c, 1);
    EXPECT_EQ(manual->startupPools.size(), 2u); // appended to the registered list
    EXPECT_FALSE(firstFrame->gameObject()->activeInHierarchy());
    // Unlike an ordinary duplicate singleton, a surplus pool manager is taken away without a
    // warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(PoolStartupTest, FirstFrameModeWaitsForTheFirstFrame) {
    engine::GameObject* a = engine::GameObject::CreateTemplate("a");
    MakePool(PoolManager::StartupPoolMode::OnFirstFrame, a, 3);
    EXPECT_EQ(PoolManager::CountPooled(a), 0);
    Frames(1);
    EXPECT_EQ(PoolManager::CountPooled(a), 3);
}

} // namespace
