#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameProfile.h"
#include "platform/core/Scene.h"

namespace engine {

class Runtime;

// Runs frames. One frame, in order:
//   time → input hooks and focus/pause events → Start → Update → routines →
//   animate hooks (tweens, animations, particles) → LateUpdate → render hooks
//   (OnGUI inside) → end-of-frame routines → deferred destroys → pending reload.
// Step(dt) runs one whole frame with a given frame time, so tests and the
// headless mode drive the game faster than real time.
class Application {
  public:
    enum class Phase { Input, Animate, Render, EndOfFrame };
    using HookId = uint64_t;
    // The engine modules' hooks, in the order they run within a phase (the run
    // adds every module's when an application starts, the render pass its own
    // when it is made):
    //   Input: the event pump, the input step, the UI's step, the social
    //          service's calls, the tweens' clock, the animations' clock;
    //   Animate: the particles, the tweens, the animations;
    //   Render: the render pass; EndOfFrame: the text cache, the sound.
    // Hooks without a place (a tool's, a test's) run after these, in the order added.
    enum class HookPlace : uint8_t {
        EventPump,
        InputStep,
        UiStep,
        SocialCalls,
        TweenClock,
        AnimationClock,
        Particles,
        Tweens,
        Animations,
        RenderPass,
        TextCache,
        Sound,
        Unplaced,
    };

    // A new application resets time and clears the scene of the current run,
    // the run it belongs to; when it ends, it clears that run's scene, whichever
    // run is current then.
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or null.
    static Application* Current();

    Scene& scene() { return Scene::Active(); }
    void LoadScene(Scene::BuildFunction build) { scene().Load(std::move(build)); }

    void Step(float dt);

    // Frame hooks, run in the order of their places, then of adding. One added
    // while its phase runs first runs in the next frame.
    HookId AddHook(Phase phase, std::function<void()> fn, HookPlace place = HookPlace::Unplaced);
    void RemoveHook(HookId id);
    // The places of the phase's hooks, in the order they run.
    std::vector<HookPlace> hookPlaces(Phase phase) const;

    // Focus and pause changes reach every running behaviour in the next frame's input step.
    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    bool hasFocus() const { return hasFocus_; }
    bool paused() const { return paused_; }

    // Asks the application to quit: at the end of the current (or next) frame every
    // running behaviour receives OnApplicationQuit, then isQuitting() is true. A
    // quit signal (QuitSignals) asks the same at the start of the next frame.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }
    // Runs the quit step now if it has not run (closing the window, the end of a headless run).
    void Shutdown();

    // While on, every frame records the thread's CPU time per step in lastProfile().
    void SetProfiling(bool on) { profiling_ = on; }
    const FrameProfile& lastProfile() const { return profile_; }

    // Settings of the running app.
    std::string identifier = "com.halvane.presidium";
    bool isHeadless = false;
    bool isEditor = false;

  private:
    friend class Runtime;
    // Its run ends first (a misuse, logged there): the hooks go while the run still stands.
    void RunEnds();

    struct Hook {
        HookId id;
        Phase phase;
        HookPlace place;
        std::unique_ptr<std::function<void()>> fn;
        bool removed = false;
    };
    void RunHooks(Phase phase);
    void EraseRemovedHooks();

    Runtime* runtime_; // the run it belongs to; null once that has ended
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    // The hook running now, moved on when one is added before it.
    size_t runningHook_ = 0;
    std::vector<bool> focusEvents_;
    std::vector<bool> pauseEvents_;
    bool hasFocus_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
    bool inFrame_ = false;
    bool profiling_ = false;
    FrameProfile profile_;
};

} // namespace engine
