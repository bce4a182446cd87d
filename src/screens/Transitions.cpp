#include "screens/Transitions.h"

#include <utility>

#include "platform/core/GameObject.h"

#if __has_include("board/effects/TransferEffect.h")
#include "board/effects/TransferEffect.h"
#define SCREENS_HAS_TRANSFER_EFFECT 1
#endif
#if __has_include("board/effects/EffectController.h")
#include "board/effects/EffectController.h"
#define SCREENS_HAS_EFFECT_CONTROLLER 1
#endif

namespace screens {

void RunTransition(std::function<void()> onload) {
#ifdef SCREENS_HAS_TRANSFER_EFFECT
    if (TransferEffect* effect = TransferEffect::Instance()) {
        effect->Run(std::move(onload));
        return;
    }
#endif
    if (onload) onload();
}

void RunMiniTransition(std::function<void()> onload, std::function<void()> onComplete) {
#ifdef SCREENS_HAS_TRANSFER_EFFECT
    if (TransferEffect* effect = TransferEffect::Instance()) {
        effect->RunMini(std::move(onload), std::move(onComplete));
        return;
    }
#endif
    if (onload) onload();
    if (onComplete) onComplete();
}

void SteerEffect([[maybe_unused]] engine::GameObject* effect, [[maybe_unused]] engine::Transform* target) {
#ifdef SCREENS_HAS_EFFECT_CONTROLLER
    if (!effect || !target) return;
    if (auto* controller = effect->GetComponentInChildren<EffectController>(true)) controller->Set(target);
#endif
}

} // namespace screens
