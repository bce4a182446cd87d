#pragma once
// The animation module's part of a Runtime (engine sources only).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/anim/AnimateHook.h"
#include "platform/anim/Ease.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Time.h"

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
    // The clocks run from the frame after the first tween made in the
    // application, or the next frame when it is made between frames (their
    // readings, and so the tweens' rounding, are counted from there); 0: none made.
    int64_t clockFrom = 0;
    Ease defaultEase = Ease::OutQuad;
    AnimateHook hook{Application::HookPlace::TweenClock, Application::HookPlace::Tweens};

    void Advance(float dt, float unscaledDt) {
        if (clockFrom == 0 || Time::frameCount() < clockFrom) return;
        clock += dt;
        unscaledClock += unscaledDt;
    }
    void Step();
    void Clear() {
        live.clear();
        added.clear();
        clockFrom = 0;
    }
};

// Hooks the tweens' clock and step into an application starting in the run.
void InstallTweenHooks(Application& app);

} // namespace detail

// The running animations, advanced in the animate phase. Entries leaving
// during a pass (a completion listener may deactivate a figure) become null
// and are dropped after it; entries joining wait for the next pass.
struct RunningAnimations {
    std::vector<SkeletonAnimation*> list;
    size_t holes = 0;
    float delta = 0;
    // The clock runs from the frame after the first figure made in the
    // application, or the next frame when it is made between frames: the first
    // figures wait no time in the frame they are made in. 0: none made.
    int64_t clockFrom = 0;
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

// Hooks the animations' clock and step into an application starting in the run.
void InstallAnimationHooks(Application& app);

struct AnimState {
    detail::TweenSystem tweens;
    RunningAnimations skeletons;
};

} // namespace engine
