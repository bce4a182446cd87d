/*
 * Reuses copies of template objects instead of creating and destroying them each time. A pool,
 * keyed by the template's instance id, holds inactive copies; Spawn takes one out, places and
 * activates it, and records it as handed out, and Recycle reverses this. Both maps belong to the
 * registered manager, which the operations reach through Registered(). A template needs
 * CreatePool, directly or from the startup list, before its copies are tracked: without a pool,
 * Spawn makes a plain copy and Recycle destroys it.
 */
#include "foundation/PoolManager.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace {
uint64_t IdOf(const engine::GameObject* go) {
    return go->GetInstanceID();
}
} // namespace

PoolManager& PoolManager::Registered() {
    return *Instance();
}

void PoolManager::Awake() {
    // The first manager registers itself before it creates pools, because CreatePool stores them
    // in whichever manager Registered() returns.
    if (!instance()) {
        engine::Scene::DontDestroyOnLoad(gameObject());
        instance() = this;
        OnAwake();
        if (startupPoolMode == StartupPoolMode::OnCreate) CreateStartupPools(instance().get());
        return;
    }
    // This object may already be the registered one; going on would retire it as its own duplicate
    // and insert its startup list into itself.
    if (instance().get() == this) return;
    // A duplicate is about to be retired, so its list is either appended to the registered
    // manager's or turned into pools at once. Those pools also land in the registered manager.
    if (!startupPools.empty()) {
        if (startupPoolMode != StartupPoolMode::OnCreate) {
            auto& target = instance()->startupPools;
            target.insert(target.end(), startupPools.begin(), startupPools.end());
        } else {
            CreateStartupPools(this);
        }
    }
    singleton_detail::RetireDuplicate(gameObject());
}

void PoolManager::Start() {
    // The mode is this component's own, but the pools created are those listed by the registered
    // manager.
    if (startupPoolMode == StartupPoolMode::OnFirstFrame && instance()) CreateStartupPools(instance().get());
}

void PoolManager::OnDestroy() {
    SingletonFreeAlive<PoolManager>::OnDestroy();
}

void PoolManager::CreateStartupPools(PoolManager* pooling) {
    // The flag belongs to each manager and is set before the work, so a repeated or nested call
    // for the same manager does nothing.
    if (!pooling || pooling->startupPoolsCreated_) return;
    pooling->startupPoolsCreated_ = true;
    // The entries of the manager asked for: the registered one's own list
    // (with what later managers handed over), or a duplicate's own list.
    const std::vector<StartupPool> pools = pooling->startupPools;
    // Walks a copy, so a manager that appends to startupPools in the meantime cannot invalidate
    // the loop.
    for (const auto& entry : pools)
        CreatePool(entry.templateObject.get(), entry.size);
}

PoolManager::Pool* PoolManager::FindPool(const engine::GameObject* templateObject) {
    if (!templateObject) return nullptr;
    const auto it = pooledObjects->find(IdOf(templateObject));
    return it == pooledObjects.end() ? nullptr : &it->second;
}

void PoolManager::CreatePool(engine::GameObject* templateObject, int initialPoolSize) {
    if (!templateObject) return;
    PoolManager& pm = Registered();
    // An existing pool is left as it is: asking for 10 after a pool of 5 adds nothing.
    if (pm.FindPool(templateObject)) return;
    Pool& pool = pm.pooledObjects[IdOf(templateObject)];
    pool.templateObject = templateObject;
    // A size of zero still leaves an empty pool registered, which is enough for Spawn to track
    // copies and for Recycle to keep them.
    if (initialPoolSize <= 0) return;
    const bool wasActive = templateObject->activeSelf();
    // The template is switched off while it is copied so that the waiting copies start inactive,
    // and gets its former state back afterwards.
    templateObject->SetActive(false);
    while (static_cast<int>(pool.copies.size()) < initialPoolSize) {
        engine::GameObject* copy = engine::Instantiate(templateObject, pm.transform());
        pool.copies.emplace_back(copy);
    }
    templateObject->SetActive(wasActive);
}

void PoolManager::Place(engine::GameObject* go, engine::Transform* parent, const glm::vec3& position,
                        const glm::quat& rotation) {
    engine::Transform* t = go->transform();
    // The parent is set first, because the position and rotation that follow are local to it. With
    // a null parent they are in world space.
    t->SetParent(parent, false);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
}

engine::GameObject* PoolManager::Spawn(engine::GameObject* templateObject, engine::Transform* parent,
                                       const glm::vec3& position, const glm::quat& rotation) {
    if (!templateObject) return nullptr;
    PoolManager& pm = Registered();
    Pool* pool = pm.FindPool(templateObject);
    // No pool: the copy is not recorded, so IsSpawned says false for it and Recycle destroys it.
    if (!pool) {
        engine::GameObject* copy = engine::Instantiate(templateObject, parent);
        pm.Place(copy, parent, position, rotation);
        return copy;
    }
    // Copies leave from the front and return at the back, so the one that has waited longest goes
    // out first.
    while (!pool->copies.empty()) {
        engine::GameObject* copy = pool->copies.front().get();
        pool->copies.pop_front();
        if (!copy) continue; // destroyed while waiting
        // Placed while still inactive, so whatever reacts to activation finds the copy at its
        // final position.
        pm.Place(copy, parent, position, rotation);
        copy->SetActive(true);
        pm.spawnedObjects[IdOf(copy)] = {copy, IdOf(templateObject)};
        return copy;
    }
    // The pool ran dry, so it grows: with 2 waiting copies, three spawns followed by three
    // recycles leave 3 waiting.
    engine::GameObject* copy = engine::Instantiate(templateObject, parent);
    pm.Place(copy, parent, position, rotation);
    pm.spawnedObjects[IdOf(copy)] = {copy, IdOf(templateObject)};
    return copy;
}

engine::GameObject* PoolManager::Spawn(engine::GameObject* t, engine::Transform* parent, const glm::vec3& p) {
    // glm::quat takes w first, so this is the identity rotation.
    return Spawn(t, parent, p, glm::quat(1, 0, 0, 0));
}
engine::GameObject* PoolManager::Spawn(engine::GameObject* t, engine::Transform* parent) {
    return Spawn(t, parent, glm::vec3(0), glm::quat(1, 0, 0, 0));
}
engine::GameObject* PoolManager::Spawn(engine::GameObject* t, const glm::vec3& p, const glm::quat& r) {
    return Spawn(t, nullptr, p, r);
}
engine::GameObject* PoolManager::Spawn(engine::GameObject* t, const glm::vec3& p) {
    return Spawn(t, nullptr, p, glm::quat(1, 0, 0, 0));
}
engine::GameObject* PoolManager::Spawn(engine::GameObject* t) {
    return Spawn(t, nullptr, glm::vec3(0), glm::quat(1, 0, 0, 0));
}

void PoolManager::RecycleTracked(uint64_t copyId) {
    const auto it = spawnedObjects->find(copyId);
    if (it == spawnedObjects.end()) return;
    engine::GameObject* copy = it->second.copy.get();
    const uint64_t templateId = it->second.templateId;
    // Both values were copied out above because erasing ends the iterator. The entry goes before
    // the copy is touched, so a nested recycle of the same id finds nothing to do.
    spawnedObjects->erase(it);
    if (!copy) return; // destroyed since it was handed out
    const auto pool = pooledObjects->find(templateId);
    if (pool == pooledObjects.end()) {
        // Its pool was dropped with the pool manager it came from: nothing to keep it for.
        engine::Destroy(copy);
        return;
    }
    pool->second.copies.emplace_back(copy);
    // Waiting copies hang under the manager. The world pose is kept here, since Place sets a new
    // one at the next spawn.
    copy->transform()->SetParent(transform(), true);
    copy->SetActive(false);
}

void PoolManager::Recycle(engine::GameObject* copy) {
    if (!copy) return;
    PoolManager& pm = Registered();
    // Only copies recorded as handed out go back to a pool. Anything else is destroyed, including
    // a copy that was already recycled, so a copy must be recycled once per spawn.
    if (pm.spawnedObjects->count(IdOf(copy))) {
        pm.RecycleTracked(IdOf(copy));
    } else {
        engine::Destroy(copy);
    }
}

void PoolManager::RecycleAll(engine::GameObject* templateObject) {
    if (!templateObject) return;
    PoolManager& pm = Registered();
    const uint64_t tid = IdOf(templateObject);
    // Collected first, so the map is not changed while it is walked.
    std::vector<uint64_t> ids;
    for (const auto& [copyId, s] : pm.spawnedObjects)
        if (s.templateId == tid) ids.push_back(copyId);
    // RecycleTracked ignores an id that has gone by now, so a copy recycled as a side effect of an
    // earlier one does no harm.
    for (uint64_t id : ids) {
        pm.RecycleTracked(id);
    }
}

// Covers the tracked copies of every template; copies spawned without a pool are not in the map
// and stay as they are.
void PoolManager::RecycleAll() {
    PoolManager& pm = Registered();
    std::vector<uint64_t> ids;
    for (const auto& [copyId, s] : pm.spawnedObjects)
        ids.push_back(copyId);
    for (uint64_t id : ids) {
        pm.RecycleTracked(id);
    }
}

// Drops the entries of copies that were destroyed elsewhere instead of being recycled.
void PoolManager::PruneSpawned() {
    std::erase_if(*spawnedObjects, [](const auto& kv) { return !kv.second.copy; });
}

bool PoolManager::IsSpawned(const engine::GameObject* copy) {
    if (!copy) return false;
    PoolManager& pm = Registered();
    const auto it = pm.spawnedObjects->find(IdOf(copy));
    return it != pm.spawnedObjects.end() && it->second.copy;
}

int PoolManager::CountPooled(const engine::GameObject* templateObject) {
    Pool* pool = Registered().FindPool(templateObject);
    if (!pool) return 0;
    // Counting also removes copies destroyed while waiting, so the result matches what Spawn can
    // still hand out.
    std::erase_if(pool->copies, [](const auto& r) { return !r; });
    return static_cast<int>(pool->copies.size());
}

int PoolManager::CountSpawned(const engine::GameObject* templateObject) {
    if (!templateObject) return 0;
    PoolManager& pm = Registered();
    // Prunes the entries of all templates, not just this one, and then walks the whole map to
    // count.
    pm.PruneSpawned();
    const uint64_t tid = IdOf(templateObject);
    return static_cast<int>(std::count_if(pm.spawnedObjects.begin(), pm.spawnedObjects.end(),
                                          [tid](const auto& kv) { return kv.second.templateId == tid; }));
}

int PoolManager::CountAllPooled() {
    PoolManager& pm = Registered();
    int n = 0;
    for (auto& [id, pool] : pm.pooledObjects) {
        std::erase_if(pool.copies, [](const auto& r) { return !r; });
        n += static_cast<int>(pool.copies.size());
    }
    return n;
}

std::vector<engine::GameObject*>& PoolManager::GetPooled(const engine::GameObject* templateObject,
                                                         std::vector<engine::GameObject*>& list,
                                                         bool appendList) {
    // The list is cleared even when there is no pool, so without appendList the caller gets an
    // empty list and no leftovers. The copies returned stay in the pool.
    if (!appendList) list.clear();
    if (Pool* pool = Registered().FindPool(templateObject))
        for (const auto& r : pool->copies)
            if (r) list.push_back(r.get());
    return list;
}

std::vector<engine::GameObject*> PoolManager::GetPooled(const engine::GameObject* templateObject) {
    std::vector<engine::GameObject*> list;
    GetPooled(templateObject, list, false);
    return list;
}

std::vector<engine::GameObject*>& PoolManager::GetSpawned(const engine::GameObject* templateObject,
                                                          std::vector<engine::GameObject*>& list,
                                                          bool appendList) {
    if (!appendList) list.clear();
    if (!templateObject) return list;
    const uint64_t tid = IdOf(templateObject);
    // Destroyed copies are skipped but their entries are kept, unlike in CountSpawned.
    for (const auto& [id, s] : Registered().spawnedObjects)
        if (s.templateId == tid && s.copy) list.push_back(s.copy.get());
    return list;
}

std::vector<engine::GameObject*> PoolManager::GetSpawned(const engine::GameObject* templateObject) {
    std::vector<engine::GameObject*> list;
    GetSpawned(templateObject, list, false);
    return list;
}

void PoolManager::DestroyPooled(engine::GameObject* templateObject) {
    Pool* pool = Registered().FindPool(templateObject);
    if (!pool) return;
    for (const auto& r : pool->copies)
        if (r) engine::Destroy(r.get());
    // The emptied pool itself stays registered, so later spawns of this template are still
    // tracked. Copies already handed out are not affected.
    pool->copies.clear();
}

void PoolManager::DestroyAll(engine::GameObject* templateObject) {
    // Must come first: it brings the handed-out copies back into the pool, where the next call
    // destroys them together with the waiting ones.
    RecycleAll(templateObject);
    DestroyPooled(templateObject);
}
