/*
 * Forwards calls to one of three shared observer tables and stores no listeners itself. EventKey
 * calls are cast to int32_t and land in the same table as the integer calls, text keys have a
 * second table, and payload classes a third. A listener has to be removed through the table it was
 * added to, with the same key and the same identity.
 */
#pragma once
#include <any>
#include <functional>
#include <string>
#include <typeindex>

#include "foundation/EventKey.h"
#include "foundation/EventObservers.h"
#include "foundation/Singleton.h"

// The game's event bus. Every listener of a key is called at once, in
// registration order, before Dispatch returns. Payloads are std::any (empty
// for none). Listeners are identified by (target object, method): adding the
// same pair twice keeps one registration, and removing with the same pair
// finds it.
//
//   EventDispatcher::Instance().AddListener(EventKey::DO_MERGE, this, &Hud::OnMerge);
//   EventDispatcher::Instance().RemoveListener(EventKey::DO_MERGE, this, &Hud::OnMerge);
//
// Main thread only; other threads go through MainThreadDispatcher.
class EventDispatcher : public Singleton<EventDispatcher> {
  public:
    using ListenerId = Halvane::Common::ListenerId;
    using PayloadCallback = std::function<void(const std::any&)>;
    using PlainCallback = std::function<void()>;

    // EventKey channel (the integer table, diagnostics off).
    void Dispatch(EventKey key, const std::any& value = {}) { Ints().Dispatch(Int(key), value, false); }
    // The constraint takes this overload out for lambdas and other callables; those need the
    // ListenerId overloads, which give them an identity to be removed by.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(EventKey key, C* target, M method, bool showDebugLog = false) {
        Ints().AddListener(Int(key), target, method, showDebugLog);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(EventKey key, C* target, M method, bool showDebugLog = false) {
        Ints().RemoveListener(Int(key), target, method, showDebugLog);
    }
    // A std::function cannot be compared with another, so the id is what later finds this
    // listener. Keep it, or be able to build an equal one, for RemoveListener.
    void AddListener(EventKey key, const ListenerId& id, PayloadCallback cb, bool showDebugLog = false) {
        Ints().AddListener(Int(key), id, std::move(cb), showDebugLog);
    }
    // The callable's signature picks the overload: one taking const std::any& goes to the payload
    // version, one taking nothing comes here. A lambda that accepts both forms makes the call
    // ambiguous.
    void AddListener(EventKey key, const ListenerId& id, PlainCallback cb, bool showDebugLog = false) {
        Ints().AddListener(Int(key), id, std::move(cb), showDebugLog);
    }
    void RemoveListener(EventKey key, const ListenerId& id, bool showDebugLog = false) {
        Ints().RemoveListener(Int(key), id, showDebugLog);
    }
    // Passes no listener identity, so the key alone selects what is removed, including
    // registrations made through the integer overloads with the same number.
    void RemoveListener(EventKey key) { Ints().RemoveListener(Int(key)); }

    // Integer channel.
    void Dispatch(int32_t key, const std::any& value = {}, bool showDebugLog = false) {
        // A number equal to an EventKey's value reaches that key's listeners too, so integer keys
        // of your own must stay clear of the enum's values. Unlike the EventKey form, the caller
        // can turn the debug log on here.
        Ints().Dispatch(key, value, showDebugLog);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(int32_t key, C* target, M method, bool showDebugLog = false) {
        Ints().AddListener(key, target, method, showDebugLog);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(int32_t key, C* target, M method, bool showDebugLog = false) {
        Ints().RemoveListener(key, target, method, showDebugLog);
    }
    void AddListener(int32_t key, const ListenerId& id, PayloadCallback cb, bool showDebugLog = false) {
        Ints().AddListener(key, id, std::move(cb), showDebugLog);
    }
    void AddListener(int32_t key, const ListenerId& id, PlainCallback cb, bool showDebugLog = false) {
        Ints().AddListener(key, id, std::move(cb), showDebugLog);
    }
    // Also finds a listener added under the EventKey with this value, as long as the id matches.
    void RemoveListener(int32_t key, const ListenerId& id, bool showDebugLog = false) {
        Ints().RemoveListener(key, id, showDebugLog);
    }
    void RemoveListener(int32_t key) { Ints().RemoveListener(key); }

    // Text channel (a separate table from the integer keys).
    void Dispatch(const std::string& key, const std::any& value = {}, bool showDebugLog = false) {
        Strings().Dispatch(key, value, showDebugLog);
    }
    // The key is an ordinary std::string parameter and takes no part in template deduction, so a
    // string literal converts to it here.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(const std::string& key, C* target, M method, bool showDebugLog = false) {
        Strings().AddListener(key, target, method, showDebugLog);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(const std::string& key, C* target, M method, bool showDebugLog = false) {
        Strings().RemoveListener(key, target, method, showDebugLog);
    }
    // An id registered here is separate from the same id under an integer key; removing one leaves
    // the other in place.
    void AddListener(const std::string& key, const ListenerId& id, PayloadCallback cb,
                     bool showDebugLog = false) {
        Strings().AddListener(key, id, std::move(cb), showDebugLog);
    }
    void AddListener(const std::string& key, const ListenerId& id, PlainCallback cb,
                     bool showDebugLog = false) {
        Strings().AddListener(key, id, std::move(cb), showDebugLog);
    }
    void RemoveListener(const std::string& key, const ListenerId& id, bool showDebugLog = false) {
        Strings().RemoveListener(key, id, showDebugLog);
    }
    void RemoveListener(const std::string& key) { Strings().RemoveListener(key); }

    // Typed channel: the key is the payload class P (derived from EventParams);
    // listeners take `const P*` (null when raised without a payload) or nothing.
    template <class P> void Dispatch() { Params().Dispatch<P>(nullptr, false); }
    // P is deduced from the argument's static type, so a derived payload passed through a base
    // reference is raised under the base class. A lone string literal also binds here, as an exact
    // match beats conversion to std::string; pass a std::string to raise a text key. The payload
    // goes on by address, without a copy: a temporary lives until Dispatch returns, so listeners
    // must not keep the pointer.
    template <class P> void Dispatch(const P& eventParams) { Params().Dispatch<P>(&eventParams, false); }
    // P appears in no parameter, so it must be spelled out while C and M are deduced, as in
    // AddListener<P>(this, &Hud::OnMerge).
    template <class P, class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(C* target, M method, bool showDebugLog = false) {
        Params().AddListener<P>(target, method, showDebugLog);
    }
    // Needs the same P as the registration, since the class is the key; the target and method
    // alone do not identify the entry.
    template <class P, class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* target, M method, bool showDebugLog = false) {
        Params().RemoveListener<P>(target, method, showDebugLog);
    }
    template <class P> void RemoveListener() { Params().RemoveListener<P>(); }

  private:
    // The constructor is private, so the Singleton base needs friendship to create the instance.
    friend class Singleton<EventDispatcher>;
    EventDispatcher() = default;

    static int32_t Int(EventKey key) { return static_cast<int32_t>(key); }
    // Looked up on each call instead of being stored, so code that uses an observer's Instance()
    // directly works on the same listeners as the dispatcher.
    static Halvane::Common::IntEventObserver& Ints() { return Halvane::Common::IntEventObserver::Instance(); }
    static Halvane::Common::StringEventObserver& Strings() {
        return Halvane::Common::StringEventObserver::Instance();
    }
    static Halvane::Common::ParamsEventObserver& Params() {
        return Halvane::Common::ParamsEventObserver::Instance();
    }
};
