#pragma once
#include <functional>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The screen transitions and reward flights the popups start, through the
// board's effects. Where the scene has no transition (a scene built without
// it) the steps run at once, in the same order, so a theme change or a new
// area never depends on the picture that covers it.
namespace screens {

// The full-screen wipe: `onload` runs while the screen is covered; `onClear`,
// when given, once the curtain has drawn back (what opens then is not hidden
// behind it).
void RunTransition(std::function<void()> onload, std::function<void()> onClear = nullptr);
// The short fade: `onload` once the screen is covered, `onComplete` when it is clear again.
void RunMiniTransition(std::function<void()> onload, std::function<void()> onComplete);
// Steers an effect copy (its EffectController) toward `target`.
void SteerEffect(engine::GameObject* effect, engine::Transform* target);
// The shower of coins that flies to the HUD's coin counter (`target`, or the
// counter's point found by name when null), cleared away after `lifetime`.
void ShowerCoins(engine::Transform* target = nullptr, float lifetime = 5.0f);

} // namespace screens
