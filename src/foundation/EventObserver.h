#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/GameServices.h"
#include "foundation/ListenerId.h"
#include "platform/core/Object.h"

namespace Halvane::Common {

namespace event_detail {
// Writes the "no dispatch" diagnostic line.
void LogNoDispatch(const std::string& channel, const std::string& key, const std::string& payload);
} // namespace event_detail

// The listeners of one key, in registration order.
//
// Raising a key may run code that adds or removes listeners of the same key (or
// drops the whole key). While a raise is running, entries are never freed or
// moved: a removal only marks its entry, and a replaced entry is parked until
// the outermost raise of the key ends. A listener added during a raise is
// first called by the next raise.
template <class V> class ListenerTable {
  public:
    using Callback = std::function<void(V)>;
    struct Entry {
        ListenerId id;
        Callback callback;
        bool removed = false;
    };

    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            n += e->removed ? 0 : 1;
        return n;
    }
    bool Contains(const ListenerId& id) const { return Find(id) != nullptr; }

  private:
    template <class, class, class> friend class EventObserver;

    std::unique_ptr<Entry>* Find(const ListenerId& id) {
        for (auto& e : entries_)
            if (!e->removed && e->id == id) return &e;
        return nullptr;
    }
    const std::unique_ptr<Entry>* Find(const ListenerId& id) const {
        return const_cast<ListenerTable*>(this)->Find(id);
    }

    void Put(const ListenerId& id, Callback callback) {
        auto entry = std::make_unique<Entry>(Entry{id, std::move(callback), false});
        if (auto* slot = Find(id)) {
            // Same identity: the registration keeps its place with the new callback.
            if (depth_ > 0) parked_.push_back(std::move(*slot));
            *slot = std::move(entry);
        } else {
            entries_.push_back(std::move(entry));
        }
    }
    void Remove(const ListenerId& id) {
        auto* slot = Find(id);
        if (!slot) return;
        if (depth_ > 0) {
            (*slot)->removed = true;
        } else {
            entries_.erase(entries_.begin() + (slot - entries_.data()));
        }
    }
    void RemoveAll() {
        if (depth_ > 0) {
            for (auto& e : entries_)
                e->removed = true;
        } else {
            entries_.clear();
        }
    }
    // Drops marked entries once no raise of this key is running.
    void Settle() noexcept {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        parked_.clear();
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> parked_;
    int depth_ = 0;
    // False once the whole key was dropped during a raise; the table is then
    // erased when the raise ends (unless a listener re-registered meanwhile).
    bool present_ = true;
};

// A run's table of listeners per key, with two listener shapes: with the
// payload and without. T is the concrete observer, K its key type, V the
// payload parameter type. Main thread only.
template <class T, class K, class V> class EventObserver {
  public:
    using Callback = std::function<void(V)>;
    using Table = ListenerTable<V>;

    static T& Instance() {
        return GameServices::Current().Get<T>([] { return new T(); });
    }

    // Member-function listeners: AddListener(key, this, &Hud::OnMerge), the
    // method taking the payload or nothing.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(const K& key, C* target, M method, bool showDebugLog = false) {
        AddListener(key, ListenerId::Of(target, method), Bind(target, method), showDebugLog);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(const K& key, C* target, M method, bool showDebugLog = false) {
        RemoveByHashCode(key, ListenerId::Of(target, method), showDebugLog);
    }

    // Free callbacks under an identity of the caller's choosing.
    void AddListener(const K& key, const ListenerId& id, Callback eventCallback, bool showDebugLog = false) {
        AddListenerById(key, id, std::move(eventCallback), showDebugLog);
    }
    void AddListener(const K& key, const ListenerId& id, std::function<void()> eventCallback,
                     bool showDebugLog = false) {
        AddListenerById(
            key, id, [cb = std::move(eventCallback)](V) { cb(); }, showDebugLog);
    }
    void RemoveListener(const K& key, const ListenerId& id, bool showDebugLog = false) {
        RemoveByHashCode(key, id, showDebugLog);
    }
    // Drops the key and every listener it has.
    void RemoveListener(const K& key) { RemoveByKey(key, false); }

    // Calls every listener of the key, in registration order. A listener that
    // throws ends the raise; the exception reaches the caller.
    void Dispatch(const K& key, V obj, bool showDebugLog = false) {
        const auto it = observerDictionary_.find(key);
        if (it == observerDictionary_.end() || !it->second.present_) {
            if (showDebugLog)
                event_detail::LogNoDispatch(T::ChannelName(), T::KeyText(key), T::PayloadText(obj));
            return;
        }
        Table& table = it->second;
        struct Raise {
            EventObserver* self;
            Table& table;
            const K& key;
            ~Raise() {
                if (--table.depth_ == 0) self->SettleKey(key, table);
            }
        } raise{this, table, key};
        ++table.depth_;
        const size_t n = table.entries_.size();
        for (size_t i = 0; i < n; ++i) {
            typename Table::Entry* e = table.entries_[i].get();
            if (!e->removed) e->callback(obj);
        }
    }

    // Per key, its listeners (read-only).
    const std::unordered_map<K, Table>& observerDictionary() const { return observerDictionary_; }
    // Listeners of the key (0 when the key has no table).
    size_t ListenerCount(const K& key) const {
        const auto it = observerDictionary_.find(key);
        return it == observerDictionary_.end() || !it->second.present_ ? 0 : it->second.Count();
    }
    bool HasKey(const K& key) const {
        const auto it = observerDictionary_.find(key);
        return it != observerDictionary_.end() && it->second.present_;
    }

  protected:
    EventObserver() = default;
    ~EventObserver() = default;

    // A scene object or component is held weakly: once destroyed, its
    // registration is skipped instead of calling into freed memory.
    template <class C, class M> static Callback Bind(C* target, M method) {
        static_assert(std::is_invocable_v<M, C*, V> || std::is_invocable_v<M, C*>,
                      "a listener takes the payload or nothing");
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            return [ref = engine::Ref<C>(target), method](V payload) {
                if (C* t = ref.get()) Invoke(t, method, payload);
            };
        } else {
            return [target, method](V payload) { Invoke(target, method, payload); };
        }
    }
    template <class C, class M> static void Invoke(C* target, M method, V payload) {
        if constexpr (std::is_invocable_v<M, C*, V>)
            std::invoke(method, target, payload);
        else
            std::invoke(method, target);
    }

  private:
    void AddListenerById(const K& key, const ListenerId& id, Callback action, bool /*showDebugLog*/) {
        Table& table = observerDictionary_[key];
        table.present_ = true;
        table.Put(id, std::move(action));
    }
    void RemoveByHashCode(const K& key, const ListenerId& id, bool /*showDebugLog*/) {
        const auto it = observerDictionary_.find(key);
        if (it == observerDictionary_.end() || !it->second.present_) return;
        it->second.Remove(id);
    }
    void RemoveByKey(const K& key, bool /*showDebugLog*/) {
        const auto it = observerDictionary_.find(key);
        if (it == observerDictionary_.end()) return;
        if (it->second.depth_ > 0) {
            it->second.RemoveAll();
            it->second.present_ = false;
        } else {
            observerDictionary_.erase(it);
        }
    }
    void SettleKey(const K& key, Table& table) noexcept {
        table.Settle();
        if (!table.present_) {
            const auto it = observerDictionary_.find(key);
            if (it != observerDictionary_.end()) observerDictionary_.erase(it);
        }
    }

    // Node-based, so a table stays in place while other keys are added or dropped.
    std::unordered_map<K, Table> observerDictionary_;
};

} // namespace Halvane::Common
