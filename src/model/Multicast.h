#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/ListenerId.h"

// A multicast callback without arguments (a cell's change callbacks). Each
// listener is kept under its identity, (target object, method) as on the event
// bus: adding the same pair again keeps one entry, removing with a freshly
// built pair finds it. Listeners run in the order they were first added.
class Multicast {
  public:
    using ListenerId = Halvane::Common::ListenerId;

    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Add(C* target, M method) {
        Add(ListenerId::Of(target, method), [target, method] { (target->*method)(); });
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Remove(C* target, M method) { Remove(ListenerId::Of(target, method)); }

    void Add(const ListenerId& id, std::function<void()> callback) {
        auto shared = std::make_shared<std::function<void()>>(std::move(callback));
        for (auto& entry : entries_) {
            if (entry.first == id) {
                entry.second = std::move(shared);
                return;
            }
        }
        entries_.emplace_back(id, std::move(shared));
    }
    void Remove(const ListenerId& id) {
        std::erase_if(entries_, [&](const auto& entry) { return entry.first == id; });
    }
    void Clear() { entries_.clear(); }

    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    bool Contains(const ListenerId& id) const {
        for (const auto& entry : entries_)
            if (entry.first == id) return true;
        return false;
    }

    // Calls every listener. A listener may add or remove listeners meanwhile:
    // the call goes to the listeners present when it began.
    void operator()() const {
        if (entries_.empty()) return;
        if (entries_.size() == 1) {
            auto callback = entries_.front().second;
            (*callback)();
            return;
        }
        auto snapshot = entries_;
        for (const auto& entry : snapshot)
            (*entry.second)();
    }

  private:
    std::vector<std::pair<ListenerId, std::shared_ptr<std::function<void()>>>> entries_;
};
