#include "screens/Transitions.h"

#include <utility>

#include "platform/core/GameObject.h"

#include "board/effects/EffectController.h"
#include "board/effects/TransferEffect.h"

namespace screens {

void RunTransition(std::function<void()> onload) {
    if (TransferEffect* effect = TransferEffect::Instance()) {
        effect->Run(std::move(onload));
        return;
    }
    if (onload) onload();
}

void RunMiniTransition(std::function<void()> onload, std::function<void()> onComplete) {
    if (TransferEffect* effect = TransferEffect::Instance()) {
        effect->RunMini(std::move(onload), std::move(onComplete));
        return;
    }
    if (onload) onload();
    if (onComplete) onComplete();
}

void SteerEffect(engine::GameObject* effect, engine::Transform* target) {
    if (!effect || !target) return;
    if (auto* controller = effect->GetComponentInChildren<EffectController>(true)) controller->Set(target);
}

} // namespace screens
