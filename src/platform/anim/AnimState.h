#pragma once
// The animation module's part of a Runtime (engine sources only).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/anim/AnimateHook.h"
#include "platform/anim/Ease.h"
#include "platform/anim/SkeletonAnimation.h"

namespace engine {
namespace detail {

struct TweenData;

// The live tweens and their clocks.
struct TweenSystem {
    std::vector<std::shared_ptr<TweenData>> live;
    std::vector<std::shared_ptr<TweenData>> added; // made while the live list is being stepped
    double clock = 0;
    double unscaledClock = 0;
    bool updating = false;
    Ease defaultEase = Ease::OutQuad;
    AnimateHook hook{Application::HookPlace::TweenClock, Application::HookPlace::Tweens};

    void Advance(float dt, float unscaledDt) {
        clock += dt;
        unscaledClock += unscaledDt;
    }
    void Step();
    void Clear() {
        live.clear();
        added.clear();
    }
};

} // namespace detail

// The running animations, advanced in the animate phase. Entries leaving
// during a pass (a completion listener may deactivate a figure) become null
// and are dropped after it; entries joining wait for the next pass.
struct RunningAnimations {
    std::vector<SkeletonAnimation*> list;
    size_t holes = 0;
    float delta = 0;
    bool stepping = false;
    AnimateHook hook{Application::HookPlace::AnimationClock, Application::HookPlace::Animations};

    void Step() {
        stepping = true;
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i)
            if (SkeletonAnimation* a = list[i]) a->Advance(delta);
        stepping = false;
        Compact();
    }
    void Compact() {
        if (holes == 0) return;
        std::erase(list, nullptr);
        holes = 0;
        for (size_t i = 0; i < list.size(); ++i)
            SkeletonAnimation::SetRunningSlot(list[i], static_cast<int>(i));
    }
};

struct AnimState {
    detail::TweenSystem tweens;
    RunningAnimations skeletons;
};

} // namespace engine
