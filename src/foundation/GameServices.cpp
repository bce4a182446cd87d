#include "foundation/GameServices.h"

#include <atomic>
#include <exception>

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

GameServices::GameServices(ProcessTag) {}

GameServices::~GameServices() {
    // Current while it goes: what its objects reach on the way out is still this run's.
    DropSlots();
    store_.Close();
    // Out of the chain of live services, wherever it stands in it.
    for (GameServices** link = &current_; *link; link = &(*link)->shadowed_) {
        if (*link == this) {
            *link = shadowed_;
            break;
        }
    }
}

GameServices& GameServices::Process() {
    // Never destroyed, so it can be reached from other objects' teardown at exit.
    static GameServices* process = new GameServices(ProcessTag{});
    return *process;
}

void GameServices::Keep(std::size_t slot, void* object, void (*drop)(void*)) {
    try {
        SlotRef(slot) = object;
        made_.push_back({slot, drop});
    } catch (...) {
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
    if (slot - kSlots >= beyond_.size()) beyond_.resize(slot - kSlots + 1, nullptr);
    return beyond_[slot - kSlots];
}

void GameServices::DropSlots() noexcept {
    while (!made_.empty()) {
        const Made last = made_.back();
        made_.pop_back();
        last.drop(SlotRef(last.slot));
        SlotRef(last.slot) = nullptr;
    }
}
