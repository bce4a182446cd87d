#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// An event that listeners join and leave. A listener is known by its identity:
// its object and member function, or an owner and a tag for free callbacks.
// Adding the same identity twice keeps one listener (the newer callback);
// removing by a freshly built identity finds it.
//
// Invoke calls the listeners present when it begins, in the order they first
// joined; one removed meanwhile is skipped, one added meanwhile waits for the
// next call.
template <class... Args> class ListenerList {
  public:
    struct Key {
        const void* target = nullptr;
        std::array<unsigned char, 2 * sizeof(void*) + 1> method{};
        friend bool operator==(const Key&, const Key&) = default;
    };

    template <class C, class B, class F>
    requires std::is_base_of_v<B, C> && std::is_function_v<F>
    static Key KeyOf(C* target, F B::*method) {
        static_assert(sizeof(method) <= 2 * sizeof(void*), "unexpected member pointer size");
        Key k;
        k.target = static_cast<const void*>(static_cast<const B*>(target));
        std::memcpy(k.method.data(), &method, sizeof(method));
        return k;
    }
    static Key KeyOf(const void* owner, std::uintptr_t tag) {
        Key k;
        k.target = owner;
        std::memcpy(k.method.data(), &tag, sizeof(tag));
        k.method.back() = 1; // never equal to a member function's key
        return k;
    }

    template <class C, class B, class F>
    requires std::is_base_of_v<B, C> && std::is_function_v<F>
    void AddListener(C* target, F B::*method) {
        Add(KeyOf(target, method), [target, method](Args... args) { (target->*method)(args...); });
    }
    template <class C, class B, class F>
    requires std::is_base_of_v<B, C> && std::is_function_v<F>
    void RemoveListener(C* target, F B::*method) { Remove(KeyOf(target, method)); }
    void AddListener(const void* owner, std::uintptr_t tag, std::function<void(Args...)> callback) {
        Add(KeyOf(owner, tag), std::move(callback));
    }
    void RemoveListener(const void* owner, std::uintptr_t tag) { Remove(KeyOf(owner, tag)); }

    void Add(const Key& key, std::function<void(Args...)> callback) {
        for (auto& e : entries_)
            if (e->key == key) {
                e->callback = std::move(callback);
                return;
            }
        entries_.push_back(std::make_shared<Entry>(Entry{key, std::move(callback), false}));
    }
    void Remove(const Key& key) {
        for (auto& e : entries_)
            if (e->key == key) e->removed = true;
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }
    // Every listener whose object or owner is `target`.
    void RemoveAllOf(const void* target) {
        for (auto& e : entries_)
            if (e->key.target == target) e->removed = true;
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }
    void Clear() {
        for (auto& e : entries_)
            e->removed = true;
        entries_.clear();
    }

    bool Contains(const Key& key) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->key == key; });
    }
    template <class C, class B, class F> bool Contains(C* target, F B::*method) const {
        return Contains(KeyOf(target, method));
    }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot)
            if (!e->removed && e->callback) {
                // Keep the callback alive even if the listener replaces it while it runs.
                auto callback = e->callback;
                callback(args...);
            }
    }

    // A copy has no listeners: they belong to the original's owner.
    ListenerList() = default;
    ListenerList(const ListenerList&) {}
    ListenerList& operator=(const ListenerList&) {
        Clear();
        return *this;
    }

  private:
    struct Entry {
        Key key;
        std::function<void(Args...)> callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

} // namespace engine
