#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <typeindex>

#include "foundation/EventObserver.h"

namespace Halvane::Common {

// Base of the payloads of typed events; the payload's class is the key.
class EventParams {
  public:
    virtual ~EventParams() = default;
};

// Describes a payload for diagnostics: its value for numbers, texts and
// booleans, else its type; empty for no payload.
std::string DescribePayload(const std::any& payload);
std::string Demangle(const char* mangledName);

// Integer keys; EventKey values travel here as their integers.
class IntEventObserver : public EventObserver<IntEventObserver, int32_t, const std::any&> {
  public:
    static std::string ChannelName() { return "Int"; }
    static std::string KeyText(int32_t key) { return std::to_string(key); }
    static std::string PayloadText(const std::any& p) { return DescribePayload(p); }

  private:
    friend class EventObserver<IntEventObserver, int32_t, const std::any&>;
    IntEventObserver() = default;
};

// Text keys: a separate table from the integer keys ("15" is not 15).
class StringEventObserver : public EventObserver<StringEventObserver, std::string, const std::any&> {
  public:
    static std::string ChannelName() { return "String"; }
    static std::string KeyText(const std::string& key) { return key; }
    static std::string PayloadText(const std::any& p) { return DescribePayload(p); }

  private:
    friend class EventObserver<StringEventObserver, std::string, const std::any&>;
    StringEventObserver() = default;
};

// Typed events: the key is the payload's class, the payload a pointer to it
// (null when raised without one). Listeners take `const P*`.
class ParamsEventObserver : public EventObserver<ParamsEventObserver, std::type_index, const EventParams*> {
  public:
    static std::string ChannelName() { return "Params"; }
    static std::string KeyText(const std::type_index& key) { return Demangle(key.name()); }
    static std::string PayloadText(const EventParams* p) {
        return p ? Demangle(typeid(*p).name()) : std::string();
    }

    template <class P, class C, class M>
    requires std::is_base_of_v<EventParams, P> && std::is_member_function_pointer_v<M>
    void AddListener(C* target, M method, bool showDebugLog = false) {
        Base::AddListener(typeid(P), ListenerId::Of(target, method), BindTyped<P>(target, method),
                          showDebugLog);
    }
    template <class P, class C, class M>
    requires std::is_base_of_v<EventParams, P> && std::is_member_function_pointer_v<M>
    void RemoveListener(C* target, M method, bool showDebugLog = false) {
        Base::RemoveListener(typeid(P), ListenerId::Of(target, method), showDebugLog);
    }
    template <class P>
    requires std::is_base_of_v<EventParams, P>
    void RemoveListener() { Base::RemoveListener(std::type_index(typeid(P))); }
    template <class P>
    requires std::is_base_of_v<EventParams, P>
    void Dispatch(const P* eventParams, bool showDebugLog = false) {
        Base::Dispatch(typeid(P), eventParams, showDebugLog);
    }
    using Base = EventObserver<ParamsEventObserver, std::type_index, const EventParams*>;
    using Base::AddListener;
    using Base::Dispatch;
    using Base::RemoveListener;

  private:
    friend class EventObserver<ParamsEventObserver, std::type_index, const EventParams*>;
    ParamsEventObserver() = default;

    // The payload was raised under P's own key, so the downcast is exact.
    template <class P, class C, class M> static Callback BindTyped(C* target, M method) {
        static_assert(std::is_invocable_v<M, C*, const P*> || std::is_invocable_v<M, C*>,
                      "a typed listener takes const P* or nothing");
        const auto call = [method](C* t, const EventParams* p) {
            if constexpr (std::is_invocable_v<M, C*, const P*>)
                std::invoke(method, t, static_cast<const P*>(p));
            else
                std::invoke(method, t);
        };
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            return [ref = engine::Ref<C>(target), call](const EventParams* p) {
                if (C* t = ref.get()) call(t, p);
            };
        } else {
            return [target, call](const EventParams* p) { call(target, p); };
        }
    }
};

} // namespace Halvane::Common
