#include "platform/ui/UiKinds.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui::detail {

uint32_t KindOf(const Component* c) {
    // Keyed by the type's descriptor: one entry per concrete type (at worst
    // two for one type seen through two libraries, which is still right).
    // A direct-mapped cache in front of the table makes the common case a
    // pointer comparison.
    struct Slot {
        const std::type_info* type = nullptr;
        uint32_t kind = 0;
    };
    static Slot cache[256];
    static std::unordered_map<const std::type_info*, uint32_t> table;
    const std::type_info* type = &typeid(*c);
    Slot& slot = cache[(reinterpret_cast<uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return slot.kind;
    if (auto it = table.find(type); it != table.end()) {
        slot = {type, it->second};
        return it->second;
    }
    uint32_t k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
    if (dynamic_cast<const Mask*>(c)) k |= kMask;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const ILayoutElement*>(c)) k |= kLayoutElement;
    if (dynamic_cast<const ILayoutController*>(c)) k |= kLayoutController;
    if (dynamic_cast<const ILayoutGroup*>(c)) k |= kLayoutGroup;
    if (dynamic_cast<const ILayoutSelfController*>(c)) k |= kLayoutSelfController;
    if (dynamic_cast<const ILayoutIgnorer*>(c)) k |= kLayoutIgnorer;
    if (dynamic_cast<const Behaviour*>(c)) k |= kBehaviour;
    table.emplace(type, k);
    slot = {type, k};
    return k;
}

} // namespace engine::ui::detail
