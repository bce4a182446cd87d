#include "platform/ui/Mask.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::ui {

RectTransform* Mask::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

IntRect Mask::screenRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? RectTransformUtility::ScreenRect(rt) : IntRect{};
}

} // namespace engine::ui
