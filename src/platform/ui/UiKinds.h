#pragma once
#include <cstdint>

namespace engine {
class Component;
}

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

uint32_t KindOf(const Component* c);
inline bool Is(const Component* c, Kind k) {
    return c && (KindOf(c) & k) != 0;
}

} // namespace engine::ui::detail
