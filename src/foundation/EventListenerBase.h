#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "platform/core/Component.h"
#include "platform/core/Transient.h"

namespace Halvane::Common {

// Ties event registrations to the lifetime of a scene object. Each SetListener
// registers at once and keeps a switch that adds (true) or removes (false)
// the registration; the derived components flip the switches at the right
// moments. Every registration made through one component stays tied to it.
class EventListenerBase : public engine::Behaviour {
  public:
    using Switch = std::function<void(bool)>;

    // Member-function listeners under an EventKey, integer or text key.
    template <class K, class C, class M>
    requires std::is_member_function_pointer_v<M>
    void SetListener(K key, C* target, M method) {
        SetSwitch([k = Key(key), target, method](bool on) {
            if (on)
                EventDispatcher::Instance().AddListener(k, target, method, false);
            else
                EventDispatcher::Instance().RemoveListener(k, target, method, false);
        });
    }
    // Free callbacks under an identity.
    template <class K, class F>
    requires(!std::is_member_function_pointer_v<F>) void SetListener(K key, const ListenerId& id,
                                                                     F callback) {
        SetSwitch([k = Key(key), id, callback = std::move(callback)](bool on) {
            if (on)
                EventDispatcher::Instance().AddListener(k, id, Callback(callback), false);
            else
                EventDispatcher::Instance().RemoveListener(k, id, false);
        });
    }
    // Typed events: the payload class P is the key.
    template <class P, class C, class M>
    requires std::is_member_function_pointer_v<M>
    void SetListener(C* target, M method) {
        SetSwitch([target, method](bool on) {
            if (on)
                EventDispatcher::Instance().AddListener<P>(target, method, false);
            else
                EventDispatcher::Instance().RemoveListener<P>(target, method, false);
        });
    }

    // The most recent switch (null before the first SetListener).
    const Switch& listener() const {
        static const Switch none;
        return listeners_->empty() ? none : listeners_->back();
    }
    bool hasListener() const { return !listeners_->empty(); }

  protected:
    EventListenerBase() = default;
    // A copy starts without registrations: they belong to the original's targets.
    EventListenerBase(const EventListenerBase&) = default;

    void SwitchAll(bool on) {
        // By index: a switch may register more listeners on this component.
        for (size_t i = 0; i < listeners_->size(); ++i) {
            Switch s = listeners_[i];
            s(on);
        }
    }

  private:
    static EventKey Key(EventKey k) { return k; }
    static int32_t Key(int32_t k) { return k; }
    static std::string Key(const std::string& k) { return k; }
    static std::string Key(const char* k) { return k; }

    template <class F> static auto Callback(const F& f) {
        if constexpr (std::is_invocable_v<const F&, const std::any&>)
            return EventDispatcher::PayloadCallback(f);
        else
            return EventDispatcher::PlainCallback(f);
    }

    void SetSwitch(Switch s) {
        listeners_->push_back(s);
        s(true);
    }

    engine::Transient<std::vector<Switch>> listeners_;
};

// Registrations live while the object is active: removed when it becomes
// inactive, made again when it becomes active.
class EvenDisableListener : public engine::Copyable<EvenDisableListener, EventListenerBase> {
  public:
    void OnEnable() override { SwitchAll(true); }
    void OnDisable() override { SwitchAll(false); }
};

// Registrations live until the object is destroyed.
class EventDestroyListener : public engine::Copyable<EventDestroyListener, EventListenerBase> {
  public:
    void Awake() override { SwitchAll(true); }
    void OnDestroy() override { SwitchAll(false); }
};

} // namespace Halvane::Common
