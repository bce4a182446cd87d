/*
 * Covers a change of screen with the scene's TransferEffect, or runs the callbacks directly, load
 * step first, when there is none. For a wipe with a clearing step, the effect gets a wrapper that
 * runs the load step and then leaves a watcher object polling the curtain halves each frame. The
 * short fade instead hands both callbacks to the effect. The coin shower is independent of these:
 * it copies a template, aims it and schedules its removal.
 */
#include "screens/Transitions.h"

#include <utility>

#include "foundation/PlayerOptions.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

#include "board/BoardAssets.h"
#include "board/effects/EffectController.h"
#include "board/effects/TransferEffect.h"
#include "model/GameResource.h"
#include "screens/HudNames.h"

namespace screens {
namespace {

// Runs its step once the curtain halves are hidden again, on an object of its own
// that goes with it (or with the scene). A curtain that never draws back still
// lets the step run after a few seconds.
class AfterCurtain : public engine::Copyable<AfterCurtain> {
  public:
    static constexpr float MaxWait = 5.0f;
    engine::Ref<TransferEffect> effect;
    std::function<void()> then;

  protected:
    void Update() override {
        // Unscaled time keeps the limit counting even while the game's time scale is zero.
        waited_ += engine::Time::unscaledDeltaTime();
        if (Covering() && waited_ < MaxWait) return;
        // The step is moved to a local and the member emptied, so another Update could not run it
        // twice; a moved-from std::function alone is not guaranteed to be empty.
        std::function<void()> step = std::move(then);
        then = nullptr;
        engine::Destroy(gameObject());
        if (step) step();
    }

  private:
    bool Covering() const {
        // Once the effect is gone nothing can be covering, so the step runs at the next Update
        // instead of waiting for the limit.
        if (!effect) return false;
        for (const auto& half : {effect->left, effect->right})
            if (half && half->gameObject()->activeInHierarchy()) return true;
        return false;
    }
    float waited_ = 0.0f;
};

} // namespace

void RunTransition(std::function<void()> onload, std::function<void()> onClear) {
    // Reduced motion: the screen fades out and in again instead of the curtain's wipe.
    if (PlayerOptions::ReducedMotion()) {
        RunMiniTransition(std::move(onload), std::move(onClear));
        return;
    }
    TransferEffect* effect = TransferEffect::Instance();
    if (!effect) {
        if (onload) onload();
        if (onClear) onClear();
        return;
    }
    if (!onClear) {
        effect->Run(std::move(onload));
        return;
    }
    // The effect is captured as a Ref, not as the raw pointer, because the watcher goes on testing
    // it in later frames.
    effect->Run([onload = std::move(onload), onClear = std::move(onClear),
                 ref = engine::Ref<TransferEffect>(effect)]() mutable {
        if (onload) onload();
        auto* watch = engine::GameObject::Create("AfterCurtain")->AddComponent<AfterCurtain>();
        watch->effect = ref;
        watch->then = std::move(onClear);
    });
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

void ShowerCoins(engine::Transform* target, float lifetime) {
    const auto resources = GameResource::Instance();
    const engine::GameObject* templ = resources ? BoardAssets::Template(resources->moneyEffect) : nullptr;
    if (!templ) return;
    // If the lookup by name fails too, SteerEffect returns early and the copy plays unsteered, but
    // it is still removed after its lifetime.
    if (!target)
        if (engine::GameObject* hud = engine::GameObject::Find(hud_names::CoinTarget)) target = hud->transform();
    engine::GameObject* effect = engine::Instantiate(templ);
    SteerEffect(effect, target);
    engine::Destroy(effect, lifetime);
}

} // namespace screens
