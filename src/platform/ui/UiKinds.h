#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace engine::ui {
class ILayoutElement;
class ILayoutController;
class ILayoutIgnorer;
} // namespace engine::ui

namespace engine::ui::detail {

// What a component is to the UI layer, found once per component type and
// then read from a table: the per-frame walks over the canvas (drawing,
// layout, ray casts) ask this of every component, and failed dynamic_casts
// cost more than the whole rest of a still frame.
enum Kind : uint32_t {
    kRectTransform = 1u << 0,
    kGraphic = 1u << 1,
    kCanvasGroup = 1u << 2,
    kMask = 1u << 3,
    kCanvas = 1u << 4,
    kLayoutElement = 1u << 5,
    kLayoutController = 1u << 6,
    kLayoutGroup = 1u << 7,
    kLayoutSelfController = 1u << 8,
    kLayoutIgnorer = 1u << 9,
    kBehaviour = 1u << 10,
};

// A type's kinds and where its layout interfaces sit from its Component part:
// for one concrete type the distance is fixed, so the cross-casts of the
// layout pass (which compare type names when done by dynamic_cast) are read
// from the table too. Offsets are meaningful only for the kinds present.
struct KindInfo {
    uint32_t kind = 0;
    std::ptrdiff_t element = 0;
    std::ptrdiff_t controller = 0;
    std::ptrdiff_t ignorer = 0;
};

// A direct-mapped cache of the table, read inline: the layout and drawing
// walks ask this of every component of every frame.
struct KindSlot {
    const std::type_info* type = nullptr;
    const KindInfo* info = nullptr;
};
inline KindSlot kindCache[256];
const KindInfo& InfoOfSlow(const Component* c, KindSlot& slot);

inline const KindInfo& InfoOf(const Component* c) {
    const std::type_info* type = &typeid(*c);
    KindSlot& slot = kindCache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return *slot.info;
    return InfoOfSlow(c, slot);
}
inline uint32_t KindOf(const Component* c) {
    return InfoOf(c).kind;
}
inline bool Is(const Component* c, Kind k) {
    return c && (KindOf(c) & k) != 0;
}

template <class T> T* At(const Component* c, std::ptrdiff_t offset) {
    return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(c)) + offset);
}
// Null when `c` is not of that kind.
inline ILayoutElement* AsLayoutElement(const Component* c) {
    const KindInfo& i = InfoOf(c);
    return (i.kind & kLayoutElement) ? At<ILayoutElement>(c, i.element) : nullptr;
}
inline ILayoutController* AsLayoutController(const Component* c) {
    const KindInfo& i = InfoOf(c);
    return (i.kind & kLayoutController) ? At<ILayoutController>(c, i.controller) : nullptr;
}
inline ILayoutIgnorer* AsLayoutIgnorer(const Component* c) {
    const KindInfo& i = InfoOf(c);
    return (i.kind & kLayoutIgnorer) ? At<ILayoutIgnorer>(c, i.ignorer) : nullptr;
}

} // namespace engine::ui::detail
