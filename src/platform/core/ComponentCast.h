#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace engine::detail {

// dynamic_cast<T*> of a component, remembered per concrete type. The frame's
// look-ups by type mostly fail, and a failed dynamic_cast walks the class
// tree comparing type names; for one concrete type the answer, and the
// distance from its Component part to its T part, never change. A small
// direct-mapped table per T keeps the common case to a pointer comparison.
template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool match = false;
    };
    static Slot cache[32];
    const std::type_info* type = &typeid(*c);
    Slot& slot = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 31];
    if (slot.type != type) {
        T* t = dynamic_cast<T*>(c);
        slot.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        slot.match = t != nullptr;
        slot.type = type;
        return t;
    }
    return slot.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}

} // namespace engine::detail
