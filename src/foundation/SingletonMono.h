#pragma once
#include <fmt/format.h>

#include <string>

#include "foundation/GameServices.h"
#include "foundation/TypeName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

namespace singleton_detail {
// Takes a duplicate out of play at once (inactive, so it gets no further
// lifecycle moments and no search finds it) and frees it at the end of the
// frame: the engine cannot free an object from inside that object's own Awake.
void RetireDuplicate(engine::GameObject* go);
} // namespace singleton_detail

// A component with one registered instance per class T. The creation step
// (Awake) registers the first instance; a later one is a duplicate: it is
// reported and taken away before its OnAwake runs. Classes that need their own
// destruction step call SingletonMono<T>::OnDestroy from theirs.
//
// Each kind below decides what Instance() does when no instance is registered.
template <class T> class SingletonMono : public engine::Behaviour {
  public:
    // Calling T::Instance()->PreLoad() only brings the instance into existence.
    virtual void PreLoad() {}

  protected:
    SingletonMono() = default;
    SingletonMono(const SingletonMono&) = default;

    void Awake() override {
        if (Register()) OnAwake();
    }
    virtual void OnAwake() = 0;
    // Forgets the registration when it is this component. (A destroyed
    // duplicate leaves the live instance registered.)
    void OnDestroy() override {
        if (!instance() || instance().get() == static_cast<T*>(this)) instance() = nullptr;
    }

    // Registers this component, or retires it when another one is registered.
    bool Register() {
        if (!instance()) {
            instance() = static_cast<T*>(this);
        } else if (instance().get() != static_cast<T*>(this)) {
            engine::Log::Warning(
                fmt::format("[MonoSingleton] Class {0} is initialized multiple times", FullClassName<T>()));
            singleton_detail::RetireDuplicate(gameObject());
            return false;
        }
        return true;
    }
    // The first active T in the scene, registered when found.
    static T* FindInScene() {
        if (T* found = engine::Scene::Active().FindFirstObjectOfType<T>()) instance() = found;
        return instance().get();
    }

    // The registered instance of this run (its services' slot for T).
    static engine::Ref<T>& instance() { return GameServices::Current().InstanceOf<T>(); }
};

// Must be placed in the scene: Instance() without one is an error and null.
template <class T> class SingletonBind : public SingletonMono<T> {
  public:
    static T* Instance() {
        using Base = SingletonMono<T>;
        if (Base::instance()) return Base::instance().get();
        if (T* found = Base::FindInScene()) return found;
        engine::Log::Error(
            fmt::format("[Singleton] Class {0} must be added to scene before run!", ClassName<T>()));
        return nullptr;
    }

  protected:
    void OnAwake() override {}
};

// Instance() makes an empty object with the component when the scene has none.
template <class T> class SingletonFree : public SingletonMono<T> {
  public:
    static T* Instance() {
        using Base = SingletonMono<T>;
        if (Base::instance()) return Base::instance().get();
        if (T* found = Base::FindInScene()) return found;
        engine::Log::Warning(
            fmt::format("[Singleton] Class {0} not found! Create empty instance", ClassName<T>()));
        engine::GameObject* go = engine::GameObject::Create(ClassName<T>());
        T* made = go->AddComponent<T>();
        if (!Base::instance()) Base::instance() = made;
        return Base::instance().get();
    }

  protected:
    void OnAwake() override {}
};

// Instance() copies the template "Prefabs/<T>/<T>" from the resources.
template <class T> class SingletonResources : public SingletonMono<T> {
  public:
    static T* Instance() {
        using Base = SingletonMono<T>;
        if (Base::instance()) return Base::instance().get();
        const std::string path = PrefabPath();
        const engine::GameObject* templ = engine::Resources::Load(path);
        if (templ && templ->GetComponent<T>()) {
            engine::GameObject* copy = engine::Instantiate(templ);
            if (!Base::instance()) Base::instance() = copy->GetComponent<T>();
            return Base::instance().get();
        }
        engine::Log::Error(fmt::format("[{0}] Wrong resources path: {1}!", ClassName<T>(), path));
        return nullptr;
    }

  protected:
    static std::string PrefabPath() { return fmt::format("Prefabs/{0}/{1}", ClassName<T>(), ClassName<T>()); }
    void OnAwake() override {}
};

// The Alive kinds mark their object to survive scene loads before registering.
template <class T> class SingletonBindAlive : public SingletonBind<T> {
  protected:
    void Awake() override {
        engine::Scene::DontDestroyOnLoad(this->gameObject());
        SingletonBind<T>::Awake();
    }
};

template <class T> class SingletonFreeAlive : public SingletonFree<T> {
  protected:
    void Awake() override {
        engine::Scene::DontDestroyOnLoad(this->gameObject());
        SingletonFree<T>::Awake();
    }
};

template <class T> class SingletonResourcesAlive : public SingletonResources<T> {
  protected:
    void Awake() override {
        engine::Scene::DontDestroyOnLoad(this->gameObject());
        SingletonResources<T>::Awake();
    }
};
