#pragma once
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "foundation/SingletonMono.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

// Keeps, per template, inactive copies to hand out again instead of making
// new ones, and remembers which handed-out copy came from which template.
// Reached through its static operations, which work on the registered pool
// manager (made empty, with a warning, when the scene has none); it survives
// scene loads. Main thread only.
class PoolManager : public engine::Copyable<PoolManager, SingletonFreeAlive<PoolManager>> {
  public:
    enum class StartupPoolMode : int32_t { OnCreate = 0, OnFirstFrame = 1, CallManually = 2 };

    struct StartupPool {
        int32_t size = 0;
        engine::Ref<engine::GameObject> templateObject;
    };

    // Editor data.
    StartupPoolMode startupPoolMode = StartupPoolMode::OnCreate;
    std::vector<StartupPool> startupPools;

    PoolManager() = default;
    PoolManager(const PoolManager&) = default;

    // Makes the template's pool and fills it with inactive copies. Nothing for
    // a missing template or one that already has a pool.
    static void CreatePool(engine::GameObject* templateObject, int initialPoolSize);
    // A copy under `parent` at the local position and rotation, active. With a
    // pool, a waiting copy is reused (or a new one made) and tracked; without
    // one, an untracked copy is made.
    static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent,
                                     const glm::vec3& position, const glm::quat& rotation);
    static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent,
                                     const glm::vec3& position);
    static engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent);
    static engine::GameObject* Spawn(engine::GameObject* templateObject, const glm::vec3& position,
                                     const glm::quat& rotation);
    static engine::GameObject* Spawn(engine::GameObject* templateObject, const glm::vec3& position);
    static engine::GameObject* Spawn(engine::GameObject* templateObject);

    // A tracked copy goes back to its pool; any other object is destroyed.
    static void Recycle(engine::GameObject* copy);
    static void RecycleAll(engine::GameObject* templateObject);
    static void RecycleAll();

    static bool IsSpawned(const engine::GameObject* copy);
    static int CountPooled(const engine::GameObject* templateObject);
    static int CountSpawned(const engine::GameObject* templateObject);
    static int CountAllPooled();
    // The waiting (or handed-out) copies of the template, added to `list`,
    // which is emptied first unless appendList.
    static std::vector<engine::GameObject*>& GetPooled(const engine::GameObject* templateObject,
                                                       std::vector<engine::GameObject*>& list,
                                                       bool appendList = false);
    static std::vector<engine::GameObject*> GetPooled(const engine::GameObject* templateObject);
    static std::vector<engine::GameObject*>& GetSpawned(const engine::GameObject* templateObject,
                                                        std::vector<engine::GameObject*>& list,
                                                        bool appendList = false);
    static std::vector<engine::GameObject*> GetSpawned(const engine::GameObject* templateObject);

    // Destroys the waiting copies; the (empty) pool remains.
    static void DestroyPooled(engine::GameObject* templateObject);
    static void DestroyAll(engine::GameObject* templateObject);

    static void CreateStartupPools(PoolManager* pooling);

    // Typed forms: the object holding the component is the template.
    template <class T> static void CreatePool(T* templateComponent, int initialPoolSize) {
        CreatePool(templateComponent ? templateComponent->gameObject() : nullptr, initialPoolSize);
    }
    template <class T>
    static T* Spawn(T* templateComponent, engine::Transform* parent, const glm::vec3& position,
                    const glm::quat& rotation) {
        engine::GameObject* go = Spawn(templateComponent->gameObject(), parent, position, rotation);
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T> static void Recycle(T* copyComponent) {
        if (copyComponent) Recycle(copyComponent->gameObject());
    }

    bool startupPoolsCreated() const { return startupPoolsCreated_; }

  protected:
    // The creation step: the first pool manager registers itself (surviving
    // loads); a later one hands its start-up pools to the registered one and
    // is taken away.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Pool {
        engine::Ref<engine::GameObject> templateObject;
        std::deque<engine::Ref<engine::GameObject>> copies; // waiting, oldest first
    };
    struct Spawned {
        engine::Ref<engine::GameObject> copy;
        uint64_t templateId;
    };

    static PoolManager& Registered();
    Pool* FindPool(const engine::GameObject* templateObject);
    void Place(engine::GameObject* go, engine::Transform* parent, const glm::vec3& position,
               const glm::quat& rotation);
    void RecycleTracked(uint64_t copyId);
    void PruneSpawned();

    engine::Transient<std::unordered_map<uint64_t, Pool>> pooledObjects;     // by template id
    engine::Transient<std::unordered_map<uint64_t, Spawned>> spawnedObjects; // by copy id
    engine::Transient<bool> startupPoolsCreated_;
};
