/*
 * Turns a linear fraction into an eased one with tweeny's curves, and finds a curve by its name.
 * Neither function keeps changing state. The two meet in Unset: a failed look-up returns it, and
 * EaseValue runs it as OutQuad, so an unknown name still gives a working curve.
 */
#include "platform/anim/Ease.h"

#include <cstdint>
#include <cstring>

#include <tweeny/tweeny.h>

namespace engine {

float EaseValue(Ease ease, float t) {
    using E = tweeny::easing;
    // The curves are tweeny's; only the time they are evaluated at is ours.
    switch (ease) {
    case Ease::Linear:
        // Running from 0 to 1 makes the result the fraction itself: at t = 0.5, InQuad gives 0.25
        // and OutQuad 0.75.
        return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
        return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::Unset:
    case Ease::OutQuad:
        return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
        return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
        return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
        return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
        return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine:
        return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine:
        return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
        return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
        return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
        return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack:
        return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic:
        return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic:
        return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::OutBounce:
        return E::bounceOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

Ease EaseFromName(const char* name) {
    // A new curve needs an entry here as well as a case in EaseValue, or its name reads as Unset.
    static constexpr struct {
        const char* name;
        Ease ease;
    } kNames[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
        {"OutBounce", Ease::OutBounce},
    };
    // strcmp must not be given null.
    if (!name) return Ease::Unset;
    // The match is exact, case included: "outback" gives Unset.
    for (const auto& n : kNames)
        if (std::strcmp(n.name, name) == 0) return n.ease;
    return Ease::Unset;
}

} // namespace engine
