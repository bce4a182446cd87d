/*
 * Keeps the objects of one run in slots and tears them down in reverse order of making. Get in the
 * header guards a construction with Making, then passes the result to Keep, which records how to
 * delete it; DropSlots works back through that record. Live services are linked through shadowed_
 * with current_ at the head.
 */
#include "foundation/GameServices.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>

#include <cxxabi.h>

#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"

namespace services_detail {
std::size_t NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}
} // namespace services_detail

GameServices::Store::Store() = default;

GameServices::Store::~Store() {
    Close();
}

void GameServices::Store::Close() noexcept {
    if (!store) return;
    try {
        store->Save();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
    store.reset();
}

GameServices::GameServices() : shadowed_(current_) {
    current_ = this;
}

GameServices::GameServices(StandInTag) {}

GameServices::~GameServices() {
    // Current while it goes: what its objects reach on the way out is still this run's.
    DropSlots();
    store_.Close();
    // Out of the chain of live services, wherever it stands in it.
    for (GameServices** link = &current_; *link; link = &(*link)->shadowed_) {
        // If A, B and C were built in that order and B goes first, C's link is pointed at A and C
        // stays current.
        if (*link == this) {
            *link = shadowed_;
            break;
        }
    }
}

GameServices& GameServices::Unowned() {
    // Code that runs outside a game run makes services of its own.
    engine::Log::Error(
        "game state reached outside a run: no GameServices is live; a stand-in no run owns answers");
    // Never destroyed, so code reached from other objects' teardown at exit is not a crash either.
    static GameServices* standIn = new GameServices(StandInTag{});
    return *standIn;
}

namespace {
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
} // namespace

GameServices::Making::Making(GameServices& services, std::size_t slot, const std::type_info& type)
    : services_(services) {
    // Catches indirect cycles too: if making A reaches B and B reaches A, A's slot is still listed
    // here.
    for (const std::size_t s : services.making_)
        if (s == slot)
            throw std::logic_error("GameServices: making " + TypeName(type) + " reaches " + TypeName(type) +
                                   " again; it cannot be made from its own construction");
    services.making_.push_back(slot);
}

GameServices::Making::~Making() {
    services_.making_.pop_back();
}

void GameServices::Keep(std::size_t slot, void* object, void (*drop)(void*)) {
    try {
        SlotRef(slot) = object;
        made_.push_back({slot, drop});
    } catch (...) {
        // SlotRef can throw while growing beyond_, so the entry may not exist. One that does must
        // not keep pointing at the deleted object.
        if (slot >= kSlots && slot - kSlots < beyond_.size()) beyond_[slot - kSlots] = nullptr;
        if (slot < kSlots) slots_[slot] = nullptr;
        drop(object);
        throw;
    }
}

void* GameServices::Beyond(std::size_t slot) const {
    if (slot < kSlots) return nullptr;
    return slot - kSlots < beyond_.size() ? beyond_[slot - kSlots] : nullptr;
}

void*& GameServices::SlotRef(std::size_t slot) {
    if (slot < kSlots) return slots_[slot];
    // Slot 98 is index 2 here, so beyond_ grows to 3 entries.
    if (slot - kSlots >= beyond_.size()) beyond_.resize(slot - kSlots + 1, nullptr);
    return beyond_[slot - kSlots];
}

void GameServices::DropSlots() noexcept {
    while (!made_.empty()) {
        const Made last = made_.back();
        // Popped before the drop, because a destructor may make new objects that append to made_.
        // The slot is looked up again afterwards, as beyond_ may have been reallocated.
        made_.pop_back();
        last.drop(SlotRef(last.slot));
        SlotRef(last.slot) = nullptr;
    }
}
