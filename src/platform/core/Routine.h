#pragma once
#include "platform/core/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineState;

// Waits a routine can make.
struct NextFrame {};  // resume in the next frame's routine pass
struct EndOfFrame {}; // resume after this frame has been rendered
struct Seconds {
    double t;
}; // resume once `t` seconds of game time have passed
struct RealSeconds {
    double t;
}; // resume once `t` seconds have passed, ignoring the time scale
struct WaitUntil {
    std::function<bool()> condition;
}; // resume in the first pass where it holds
struct WaitWhile {
    std::function<bool()> condition;
}; // resume in the first pass where it fails

class Routine;

// A started routine, as seen by the code that started it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True once the routine has ended (finished, stopped, or its host went away).
    bool done() const;
    bool valid() const { return state_ != nullptr; }
    explicit operator bool() const { return valid() && !done(); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

// The return type of a routine function:
//   engine::Routine Blink() { co_await engine::Seconds{0.2}; ... }
// Nothing runs until a Behaviour starts it; then it runs to its first wait at once.
class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct Awaiter {
        RoutineState* state;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(coro::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::shared_ptr<RoutineState> state;

        Routine get_return_object();
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Awaiter await_transform(NextFrame);
        Awaiter await_transform(EndOfFrame);
        Awaiter await_transform(Seconds s);
        Awaiter await_transform(RealSeconds s);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(RoutineHandle h);
        // Awaiting a routine starts it on the same host and waits for it to end.
        Awaiter await_transform(Routine&& r);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    // Hands the coroutine over (used by the scheduler).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

struct RoutineState {
    enum class Wait { Start, NextFrame, EndOfFrame, GameTime, RealTime, Condition, Routine };
    Wait wait = Wait::Start;
    double until = 0;
    int64_t suspendFrame = -1;
    bool negate = false;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> awaited;
    std::weak_ptr<RoutineState> waiter; // the routine waiting for this one
    coro::coroutine_handle<> handle;
    Behaviour* host = nullptr;
    RoutineScheduler* scheduler = nullptr;
    std::exception_ptr error;
    bool running = false;
    bool done = false;
    bool stopped = false;
};

// Runs the routines of one scene in the frame passes of the Application.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour* host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(Behaviour* host);
    void StopEverything();

    // The pass after Update: every routine whose wait is over resumes.
    void RunUpdatePass();
    // After rendering: routines waiting for the end of the frame resume.
    void RunEndOfFramePass();

    size_t Count() const { return routines_.size(); }

  private:
    bool Ready(RoutineState& s, bool endOfFrame) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);
    static void ReportFailure(RoutineState& s);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool dirty_ = false;
};

} // namespace engine
