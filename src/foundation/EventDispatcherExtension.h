#pragma once
#include <type_traits>

#include "foundation/EventListenerBase.h"
#include "platform/core/GameObject.h"

namespace Halvane::Common {

// Registers a component's handler for as long as its object lives
// (untilDisable false) or is active (untilDisable true, restored on
// reactivation), through a lifetime component on the object:
//
//   EventDispatcherExtension::RegisterListener(this, EventKey::DO_MERGE, &Hud::OnMerge, true);
class EventDispatcherExtension {
  public:
    EventDispatcherExtension() = delete;

    template <class C, class K, class M>
    requires std::is_base_of_v<engine::Component, C> && std::is_member_function_pointer_v<M>
    static void RegisterListener(C* mono, K key, M action, bool untilDisable) {
        Holder(mono, untilDisable).SetListener(key, mono, action);
    }
    // A free callback under an identity.
    template <class K, class F>
    requires(!std::is_member_function_pointer_v<F>) static void RegisterListener(engine::Component* mono,
                                                                                 K key, const ListenerId& id,
                                                                                 F action,
                                                                                 bool untilDisable) {
        Holder(mono, untilDisable).SetListener(key, id, std::move(action));
    }
    // Typed events.
    template <class P, class C, class M>
    requires std::is_base_of_v<engine::Component, C> && std::is_member_function_pointer_v<M>
    static void RegisterListener(C* mono, M action, bool untilDisable) {
        Holder(mono, untilDisable).template SetListener<P>(mono, action);
    }

  private:
    static EventListenerBase& Holder(engine::Component* mono, bool untilDisable) {
        engine::GameObject* go = mono->gameObject();
        if (untilDisable) {
            auto* l = go->GetComponent<EvenDisableListener>();
            return l ? *l : *go->AddComponent<EvenDisableListener>();
        }
        auto* l = go->GetComponent<EventDestroyListener>();
        return l ? *l : *go->AddComponent<EventDestroyListener>();
    }
};

} // namespace Halvane::Common
