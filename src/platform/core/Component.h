#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"

namespace engine {

class GameObject;
class Transform;
struct Lifecycle;

// A part of a scene object. Concrete components derive through Copyable<>,
// which gives the deep copy used when a template is instantiated.
class Component : public Object {
  public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    virtual std::unique_ptr<Component> CloneComponent() const = 0;

  protected:
    Component() = default;
    Component(const Component&) = default;

  private:
    friend class GameObject;
    // A copy belongs to no object until it is added to one.
    Transient<GameObject*> gameObject_;
};

// A component that receives the lifecycle moments of the engine.
//
// Awake and OnEnable run when the object first becomes active in the scene
// (Awake once), Start before the first Update, OnDisable when the object or
// the component stops being active, OnDestroy when it is destroyed (only if it
// was awakened). Templates (objects outside the scene) receive nothing.
class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnGUI() {}

    // Starts a routine hosted by this component. It runs to its first wait at
    // once, and ends when this component's object is deactivated or destroyed.
    // On an inactive object nothing is started and an error is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool awakened() const { return awakened_; }
    bool started() const { return started_; }

    // Which of the per-frame calls this object's type overrides (the others
    // would run the empty defaults, and the frame skips them). The default
    // says both; Copyable answers for its type.
    enum FrameCall : uint8_t { kUpdate = 1, kLateUpdate = 2 };
    virtual uint8_t frameCalls() const { return kUpdate | kLateUpdate; }

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;

  private:
    friend class GameObject;
    friend class Scene;
    friend struct Lifecycle;
    bool enabled_ = true;
    // Where it stands in its own life; a copy starts its own.
    Transient<bool> awakened_;
    Transient<bool> enableCalled_; // OnEnable ran and OnDisable has not yet
    Transient<bool> started_;
    Transient<bool> startQueued_;
    Transient<bool> destroying_;
    // Slots in the scene's lists of running behaviours: all, with Update, with LateUpdate.
    Transient<int, -1> activeIndex_;
    Transient<int, -1> updateIndex_;
    Transient<int, -1> lateUpdateIndex_;
};

namespace detail {

// Whether `Derived` leaves the frame call `Member` to Behaviour's empty
// default. An override that cannot be named from here (private, overloaded)
// counts as an override.
template <class Derived> inline constexpr bool kDefaultUpdate = requires {
    requires std::is_same_v<decltype(&Derived::Update), void (Behaviour::*)()>;
};
template <class Derived> inline constexpr bool kDefaultLateUpdate = requires {
    requires std::is_same_v<decltype(&Derived::LateUpdate), void (Behaviour::*)()>;
};

template <class Derived, class Base, bool = std::is_base_of_v<Behaviour, Base>>
class FrameCallsOf : public Base {
  public:
    using Base::Base;
};
template <class Derived, class Base> class FrameCallsOf<Derived, Base, true> : public Base {
  public:
    using Base::Base;
    uint8_t frameCalls() const override {
        // A type derived further without Copyable may override either.
        if (typeid(*this) != typeid(Derived)) return Behaviour::kUpdate | Behaviour::kLateUpdate;
        return static_cast<uint8_t>((kDefaultUpdate<Derived> ? 0 : Behaviour::kUpdate) |
                                    (kDefaultLateUpdate<Derived> ? 0 : Behaviour::kLateUpdate));
    }
};

} // namespace detail

// CRTP helper: class Foo : public engine::Copyable<Foo> {...};
// or, under another base: class Game : public engine::Copyable<Game, Manager> {...};
template <class Derived, class Base = Behaviour> class Copyable : public detail::FrameCallsOf<Derived, Base> {
  public:
    using detail::FrameCallsOf<Derived, Base>::FrameCallsOf;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace engine
