#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"

namespace engine {
class PrefsStore;
}

namespace services_detail {
// Slots numbered once per process, in the order their types are first reached.
std::size_t NextSlot();
template <class T> std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
}
} // namespace services_detail

// The game's run state, in one place: the preference store, then a slot per
// type for everything else (the event dispatcher and the command queue, the
// instances reached through X::Instance(), content assets, the scene config,
// template and option caches, the messages said once per run...).
//
// - A run builds one and drops it: GameSession owns one, a test's fixture
//   another. The newest live one is current; dropping it makes the one it
//   shadowed current again (services dropped out of order leave the chain).
//   Code that runs outside a game run (the program around it, tools, benchmarks,
//   fuzz targets, each test) makes one of its own. Reaching the services where
//   none is live is a misuse: it is logged as an error, and a stand-in that no
//   run owns answers so that the caller goes on.
// - Built in member order, dropped in reverse: a slot's object is made the
//   first time it is reached and the slots go in reverse order of making (one
//   made while they go is dropped too), then the store, saved first.
// - The static entry points (X::Instance(), IPlayerPrefs::...) read
//   GameServices::Current() and nothing else. Main thread only.
class GameServices {
  public:
    GameServices();
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    static GameServices& Current() {
        GameServices* s = current_;
        if (s) [[likely]]
            return *s;
        return Unowned();
    }

    // The open preference store of this run (IPlayerPrefs' state).
    struct Store {
        std::unique_ptr<engine::PrefsStore> store;
        // What the player is told while commits keep failing; empty when they succeed.
        std::string saveProblem;
        Store();
        ~Store();
        // Saves what is pending (a failure is logged) and releases the store.
        void Close() noexcept;
    };
    Store& store() { return store_; }

    // This run's T, made with `make()` (a new T) the first time it is reached.
    // A T whose making reaches T again throws std::logic_error naming it.
    template <class T, class Make> T& Get(Make&& make) {
        const std::size_t i = services_detail::SlotOf<T>();
        if (i < kSlots && slots_[i]) [[likely]]
            return *static_cast<T*>(slots_[i]);
        if (void* held = Beyond(i)) return *static_cast<T*>(held);
        T* made = nullptr;
        {
            const Making making(*this, i, typeid(T));
            made = make();
        }
        Keep(i, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }
    template <class T> T& Get() {
        return Get<T>([] { return new T(); });
    }
    // This run's T when it has been made, else null (never makes one).
    template <class T> T* Find() const {
        const std::size_t i = services_detail::SlotOf<T>();
        return static_cast<T*>(i < kSlots ? slots_[i] : Beyond(i));
    }

    // The registered instance of a scene component reached through T::Instance().
    template <class T> engine::Ref<T>& InstanceOf() { return Get<InstanceSlot<T>>().ref; }

  private:
    struct StandInTag {};
    explicit GameServices(StandInTag);
    // Where no services are live: a logged misuse, answered by a stand-in.
    static GameServices& Unowned();
    void Keep(std::size_t slot, void* object, void (*drop)(void*));
    // A slot past the inline ones (null when empty).
    void* Beyond(std::size_t slot) const;
    void*& SlotRef(std::size_t slot);
    void DropSlots() noexcept;

    // Marks a slot as being made for as long as it lives; throws when the slot
    // is being made already (its making reached itself).
    class Making {
      public:
        Making(GameServices& services, std::size_t slot, const std::type_info& type);
        ~Making();
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;

      private:
        GameServices& services_;
    };

    template <class T> struct InstanceSlot {
        engine::Ref<T> ref;
    };

    // Slots held inline, reached in one load; more types than this still work, a little slower.
    static constexpr std::size_t kSlots = 96;
    static inline GameServices* current_ = nullptr;

    GameServices* shadowed_ = nullptr;
    Store store_;
    void* slots_[kSlots] = {};
    std::vector<void*> beyond_;
    struct Made {
        std::size_t slot;
        void (*drop)(void*);
    };
    std::vector<Made> made_;
    std::vector<std::size_t> making_;
};
