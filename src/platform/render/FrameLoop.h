#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class Application;

// Keeps a windowed game at its target frame rate (Time::targetFrameRate(),
// 60 when unset) without burning a core while it waits.
class FramePacer {
  public:
    FramePacer();
    // Seconds since the previous frame began (one frame's worth the first time).
    float BeginFrame();
    // Sleeps until the next frame is due, at `fps` frames a second (0: FrameRate()).
    // Below the full rate, an event arriving in the window ends the wait at once.
    void EndFrame(int fps = 0);
    static int FrameRate();
    // The rate of a window that is not looked at: hidden or minimised (paused),
    // or behind another window (unfocused). Idle animations do not need a core.
    static constexpr int kPausedFrameRate = 2;
    static constexpr int kUnfocusedFrameRate = 10;
    // The rate of a focused window where nothing but the scene's idle motion
    // (figures breathing, labels drifting) has moved for kIdleAfterSeconds: no
    // input, no other tween, no scroll, no particles. The next input or animation
    // brings the full rate back from the following frame.
    static constexpr int kIdleFrameRate = 15;
    static constexpr double kIdleAfterSeconds = 2.0;
    // The rate a shown application wants now (any loop that paces frames reads
    // it, whoever drives the loop): one of the rates above, else FrameRate().
    static int WantedFrameRate(const Application& app);

  private:
    uint64_t last_ = 0;
    uint64_t due_ = 0;
    bool started_ = false;
};

// The two ways of running frames.
class FrameLoop {
  public:
    // Real time, paced, until the application has quit; slower while the
    // application is paused or unfocused. Returns the frame count.
    static int64_t RunRealTime(Application& app);
    // `frames` frames of one fixed step each (1 / frame rate), as fast as the
    // machine goes, or until the application quits. Returns the frame count.
    static int64_t RunFixedStep(Application& app, int64_t frames);

    // Called after every frame RunRealTime runs (in a page too) with the wall
    // milliseconds the frame's step took; empty to stop. While one watches,
    // frames come at the full rate whether the game is idle or unfocused, so
    // what is measured is the same work at the same pace everywhere.
    using Watcher = std::function<void(double stepMs)>;
    static void Watch(Watcher watcher);
};

} // namespace engine
