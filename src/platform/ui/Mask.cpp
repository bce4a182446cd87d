/*
 * Finds a mask's rectangle and gives its bounding box in whole screen pixels.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiKinds.h"

namespace engine::ui {

RectTransform* Mask::rectTransform() const {
    Transform* t = transform();
    return detail::Is(t, detail::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

IntRect Mask::screenRect() const {
    const RectTransform* rt = rectTransform();
    // The check is needed because ScreenRect dereferences its argument; without a RectTransform
    // the result is a default IntRect.
    return rt ? RectTransformUtility::ScreenRect(rt) : IntRect{};
}

} // namespace engine::ui
