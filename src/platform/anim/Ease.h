#pragma once
#include <cstdint>

namespace engine {

// Easing curves of tweens. Unset means "the default ease" (Tween::DefaultEase()).
enum class Ease : uint8_t {
    Unset,
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    OutBounce,
};

// The eased fraction for a linear fraction t in [0, 1]: 0 at 0 and 1 at 1,
// overshooting in between for the back and elastic curves. Unset is OutQuad here.
float EaseValue(Ease ease, float t);

// "OutBack" → Ease::OutBack (the names as written above); Unset for an unknown name.
Ease EaseFromName(const char* name);

} // namespace engine
