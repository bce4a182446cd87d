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

namespace {

std::ptrdiff_t Offset(const Component* from, const void* to) {
    return reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(from);
}

KindInfo Compute(const Component* c) {
    KindInfo info;
    uint32_t& k = info.kind;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRectTransform;
    if (dynamic_cast<const Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kCanvasGroup;
    if (dynamic_cast<const Mask*>(c)) k |= kMask;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (auto* e = dynamic_cast<const ILayoutElement*>(c)) {
        k |= kLayoutElement;
        info.element = Offset(c, e);
    }
    if (auto* lc = dynamic_cast<const ILayoutController*>(c)) {
        k |= kLayoutController;
        info.controller = Offset(c, lc);
    }
    if (dynamic_cast<const ILayoutGroup*>(c)) k |= kLayoutGroup;
    if (dynamic_cast<const ILayoutSelfController*>(c)) k |= kLayoutSelfController;
    if (auto* ig = dynamic_cast<const ILayoutIgnorer*>(c)) {
        k |= kLayoutIgnorer;
        info.ignorer = Offset(c, ig);
    }
    if (dynamic_cast<const Behaviour*>(c)) k |= kBehaviour;
    return info;
}

} // namespace

const KindInfo& InfoOfSlow(const Component* c, KindSlot& slot) {
    // Keyed by the type's descriptor: one entry per concrete type (at worst
    // two for one type seen through two libraries, which is still right).
    // The table's entries never move, so the cache keeps pointers to them.
    static std::unordered_map<const std::type_info*, KindInfo> table;
    const std::type_info* type = &typeid(*c);
    auto it = table.find(type);
    if (it == table.end()) it = table.emplace(type, Compute(c)).first;
    slot = {type, &it->second};
    return it->second;
}

} // namespace engine::ui::detail
