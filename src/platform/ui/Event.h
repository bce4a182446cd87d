#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

// A small multicast event: listeners are called in the order they were added.
//
// A listener added as (object, member function) is known by that pair, so
// RemoveListener(object, member) removes it; when the object is an engine
// Object it is skipped once destroyed instead of being called on freed memory.
// A listener added as a plain callable is known by the id AddListener returns.
// Adding the same listener twice calls it twice, as with the common engines'
// events. Listeners added while the event is being raised are called from the
// next raise on; listeners removed meanwhile are not called any more.
template <class... Args> class Event {
  public:
    using ListenerId = uint64_t;

    Event() = default;
    // A copy (a component copied from a template) has the same listeners, bound to the same targets.
    Event(const Event& other) { CopyFrom(other); }
    Event& operator=(const Event& other) {
        if (this != &other) {
            Detach();
            CopyFrom(other);
        }
        return *this;
    }
    ~Event() { Detach(); }

    ListenerId AddListener(std::function<void(Args...)> fn) {
        auto l = std::make_shared<Listener>();
        l->id = next_++;
        l->fn = std::move(fn);
        listeners_.push_back(l);
        return l->id;
    }

    template <class T> ListenerId AddListener(T* target, void (T::*member)(Args...)) {
        auto l = std::make_shared<Listener>();
        l->id = next_++;
        l->target = target;
        l->member = MemberKey(member);
        if constexpr (std::is_base_of_v<Object, T>) l->alive = target->control();
        l->fn = [target, member](Args... args) { (target->*member)(args...); };
        listeners_.push_back(l);
        return l->id;
    }

    void RemoveListener(ListenerId id) {
        RemoveIf([id](const Listener& l) { return l.id == id; });
    }

    template <class T> void RemoveListener(T* target, void (T::*member)(Args...)) {
        const auto key = MemberKey(member);
        const void* t = target;
        RemoveIf([&](const Listener& l) { return l.target == t && l.member == key; });
    }

    void RemoveAllListeners() {
        RemoveIf([](const Listener&) { return true; });
    }

    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener. An exception from a listener ends the raise and reaches the caller.
    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (l->removed) continue;
            if (l->alive && !l->alive->ptr) continue;
            l->fn(args...);
        }
    }

  private:
    struct Listener {
        ListenerId id = 0;
        std::function<void(Args...)> fn;
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> member{};
        std::shared_ptr<ObjectControl> alive;
        bool removed = false;
    };

    template <class M> static std::array<unsigned char, 2 * sizeof(void*)> MemberKey(M member) {
        // Member pointers have no order or hash; their bytes tell them apart.
        static_assert(sizeof(M) <= 2 * sizeof(void*));
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        std::memcpy(bytes.data(), &member, sizeof(M));
        return bytes;
    }

    template <class Pred> void RemoveIf(Pred pred) {
        std::erase_if(listeners_, [&](const std::shared_ptr<Listener>& l) {
            if (!pred(*l)) return false;
            l->removed = true; // a raise in progress skips it
            return true;
        });
    }

    void CopyFrom(const Event& other) {
        for (const auto& l : other.listeners_)
            listeners_.push_back(std::make_shared<Listener>(*l));
        next_ = other.next_;
    }
    void Detach() {
        for (const auto& l : listeners_)
            l->removed = true;
        listeners_.clear();
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
    ListenerId next_ = 1;
};

} // namespace engine
