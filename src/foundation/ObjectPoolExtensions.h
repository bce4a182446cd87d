/*
 * Forwards pool calls to PoolManager and keeps no state of its own. The GameObject overloads pass
 * their arguments straight through. The component overloads turn the component into its object
 * with Go, call the same PoolManager operation, and convert returned objects back with As or
 * Components. The pointer type at the call site selects the form, so both read alike.
 */
#pragma once
#include <type_traits>
#include <vector>

#include "foundation/PoolManager.h"

// The pool operations as calls on the template or on a copy, in both forms:
// with the template object, or with a component whose object is the template
// (the typed forms return and list the matching components of the copies).
class ObjectPoolExtensions {
  public:
    ObjectPoolExtensions() = delete;
    using GameObject = engine::GameObject;
    using Transform = engine::Transform;

    // Asks for an initial size of 0, the same as the default of the typed form.
    static void CreatePool(GameObject* prefab) { PoolManager::CreatePool(prefab, 0); }
    static void CreatePool(GameObject* prefab, int initialPoolSize) {
        PoolManager::CreatePool(prefab, initialPoolSize);
    }

    // Each shorter Spawn overload calls the PoolManager overload with the same parameters, so the
    // values used for an omitted parent, position or rotation are decided there and not here.
    static GameObject* Spawn(GameObject* prefab, Transform* parent, const glm::vec3& position,
                             const glm::quat& rotation) {
        return PoolManager::Spawn(prefab, parent, position, rotation);
    }
    static GameObject* Spawn(GameObject* prefab, const glm::vec3& position, const glm::quat& rotation) {
        return PoolManager::Spawn(prefab, position, rotation);
    }
    static GameObject* Spawn(GameObject* prefab, Transform* parent, const glm::vec3& position) {
        return PoolManager::Spawn(prefab, parent, position);
    }
    static GameObject* Spawn(GameObject* prefab, const glm::vec3& position) {
        return PoolManager::Spawn(prefab, position);
    }
    static GameObject* Spawn(GameObject* prefab, Transform* parent) {
        return PoolManager::Spawn(prefab, parent);
    }
    static GameObject* Spawn(GameObject* prefab) { return PoolManager::Spawn(prefab); }

    // Takes a copy, unlike RecycleAll and the counts below, which take the template.
    static void Recycle(GameObject* obj) { PoolManager::Recycle(obj); }
    static void RecycleAll(GameObject* prefab) { PoolManager::RecycleAll(prefab); }
    static int CountPooled(const GameObject* prefab) { return PoolManager::CountPooled(prefab); }
    static int CountSpawned(const GameObject* prefab) { return PoolManager::CountSpawned(prefab); }

    static std::vector<GameObject*> GetSpawned(const GameObject* prefab) {
        return PoolManager::GetSpawned(prefab);
    }
    // The caller's list and appendList go to PoolManager unchanged. The typed overload further
    // down cannot do this, since its list holds components, and applies appendList itself.
    static std::vector<GameObject*>& GetSpawned(const GameObject* prefab, std::vector<GameObject*>& list,
                                                bool appendList = false) {
        return PoolManager::GetSpawned(prefab, list, appendList);
    }
    static std::vector<GameObject*> GetPooled(const GameObject* prefab) {
        return PoolManager::GetPooled(prefab);
    }
    static std::vector<GameObject*>& GetPooled(const GameObject* prefab, std::vector<GameObject*>& list,
                                               bool appendList = false) {
        return PoolManager::GetPooled(prefab, list, appendList);
    }
    static void DestroyPooled(GameObject* prefab) { PoolManager::DestroyPooled(prefab); }
    static void DestroyAll(GameObject* prefab) { PoolManager::DestroyAll(prefab); }

    // Typed forms.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void CreatePool(T* prefab, int initialPoolSize = 0) {
        // Go turns a null component into a null object, so PoolManager receives the null and
        // decides what happens. The same holds for the other typed forms.
        PoolManager::CreatePool(Go(prefab), initialPoolSize);
    }
    // The constraint removes this template from overload resolution for pointers to anything but
    // components. T is the static type of the pointer, so spawning through a base class pointer
    // also returns that base class.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Spawn(T* prefab, Transform* parent, const glm::vec3& position, const glm::quat& rotation) {
        // Null can mean that PoolManager returned no object, or that the copy has no T. In the
        // second case the copy has been spawned all the same.
        return As<T>(PoolManager::Spawn(Go(prefab), parent, position, rotation));
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Spawn(T* prefab, const glm::vec3& position, const glm::quat& rotation) {
        // The component is looked up by type alone. If the template carries several components of
        // type T, which of them was passed as prefab has no influence on the one returned.
        return As<T>(PoolManager::Spawn(Go(prefab), position, rotation));
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Spawn(T* prefab, Transform* parent, const glm::vec3& position) {
        return As<T>(PoolManager::Spawn(Go(prefab), parent, position));
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Spawn(T* prefab, const glm::vec3& position) {
        return As<T>(PoolManager::Spawn(Go(prefab), position));
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Spawn(T* prefab, Transform* parent) { return As<T>(PoolManager::Spawn(Go(prefab), parent)); }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static T* Spawn(T* prefab) { return As<T>(PoolManager::Spawn(Go(prefab))); }
    // Only the object behind obj is passed on, so any component of the copy serves, not just the
    // type it was spawned as.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void Recycle(T* obj) { PoolManager::Recycle(Go(obj)); }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void RecycleAll(T* prefab) { PoolManager::RecycleAll(Go(prefab)); }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static int CountPooled(T* prefab) { return PoolManager::CountPooled(Go(prefab)); }
    // Passes on PoolManager's figure without looking for T, whereas GetSpawned leaves out objects
    // that lack one. With 3 spawned copies of which one has no T, this gives 3 and the list holds
    // 2.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static int CountSpawned(T* prefab) { return PoolManager::CountSpawned(Go(prefab)); }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static std::vector<T*> GetSpawned(T* prefab) {
        std::vector<T*> list;
        // The inner call returns a reference to the local list; the by-value return type copies it
        // before the local is destroyed.
        return GetSpawned(prefab, list, false);
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static std::vector<T*>& GetSpawned(T* prefab, std::vector<T*>& list, bool appendList = false) {
        // The vector of objects is a temporary that lives until Components has finished. The
        // returned reference is to the caller's list, so it stays valid afterwards.
        return Components(PoolManager::GetSpawned(Go(prefab)), list, appendList);
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static std::vector<T*> GetPooled(T* prefab) {
        std::vector<T*> list;
        return GetPooled(prefab, list, false);
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static std::vector<T*>& GetPooled(T* prefab, std::vector<T*>& list, bool appendList = false) {
        // Works as in GetSpawned, but starts from the objects PoolManager lists as pooled.
        return Components(PoolManager::GetPooled(Go(prefab)), list, appendList);
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void DestroyPooled(T* prefab) { PoolManager::DestroyPooled(Go(prefab)); }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void DestroyAll(T* prefab) { PoolManager::DestroyAll(Go(prefab)); }

  private:
    // The null check comes before gameObject() is called through the pointer; the typed forms rely
    // on it to accept a null component.
    template <class T> static GameObject* Go(T* component) {
        return component ? component->gameObject() : nullptr;
    }
    // Passes null through, so a Spawn that yields no object gives a null component instead of a
    // lookup on a null pointer.
    template <class T> static T* As(GameObject* go) { return go ? go->GetComponent<T>() : nullptr; }
    template <class T>
    static std::vector<T*>& Components(const std::vector<GameObject*>& objects, std::vector<T*>& list,
                                       bool appendList) {
        // With appendList false, a list holding a and b that receives c ends as just c; with true
        // it ends as a, b, c. Duplicates are not removed, so appending the same pool twice lists
        // its components twice.
        if (!appendList) list.clear();
        // The pointers in objects must not be null, as each is dereferenced. Order is kept, and an
        // object contributes at most one component.
        for (GameObject* go : objects)
            if (T* t = go->GetComponent<T>()) list.push_back(t);
        return list;
    }
};
