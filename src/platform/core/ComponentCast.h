#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace engine::detail {

// dynamic_cast<T*> of a component, remembered per concrete type. The frame's
// look-ups by type mostly fail, and a failed dynamic_cast walks the class
// tree comparing type names; for one concrete type the answer, and the
// distance from its Component part to its T part, never change. A
// direct-mapped table per T keeps the common case to a pointer comparison.
// It is large enough that the game's component types seldom share a slot:
// two frequent types in one slot evict each other on every look-up.
template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        std::int32_t offset = 0;
        bool match = false;
    };
    static Slot cache[128];
    const std::type_info* type = &typeid(*c);
    Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 127];
    if (slot.type != type) {
        T* t = dynamic_cast<T*>(c);
        slot.offset =
            t ? static_cast<std::int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
              : 0;
        slot.match = t != nullptr;
        slot.type = type;
        return t;
    }
    return slot.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}

} // namespace engine::detail
