/*
 * Runs coroutines whose progress is kept in a RoutineState shared by the coroutine, its handles
 * and the scheduler. Start takes over the coroutine and runs it to its first wait; each co_await
 * goes through await_transform, which writes the kind of wait into the state. The two frame passes
 * ask Ready about each routine and call Resume, and Finish frees the coroutine when it ends or is
 * stopped. Finished states stay in the list until Compact.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

bool RoutineHandle::done() const {
    // An empty handle counts as done, so awaiting one does not suspend.
    return !state_ || state_->done;
}

Routine Routine::promise_type::get_return_object() {
    state = std::make_shared<RoutineState>();
    return Routine(Handle::from_promise(*this));
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Kept until the coroutine has returned control: Start rethrows it to its caller, and later
    // failures go to ReportFailure.
    state->error = std::current_exception();
}

namespace {
Routine::Awaiter Suspend(RoutineState* s, RoutineState::Wait w) {
    s->wait = w;
    // Ready compares this frame with the current one, so that the update pass does not resume the
    // routine in the frame it began to wait.
    s->suspendFrame = Time::frameCount();
    return {s, false};
}
} // namespace

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) {
    return Suspend(state.get(), RoutineState::Wait::NextFrame);
}

Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    return Suspend(state.get(), RoutineState::Wait::EndOfFrame);
}

Routine::Awaiter Routine::promise_type::await_transform(Seconds s) {
    // An absolute time: waiting 0.5 seconds at time 10 sets 10.5.
    state->until = Time::time() + s.t;
    return Suspend(state.get(), RoutineState::Wait::GameTime);
}

Routine::Awaiter Routine::promise_type::await_transform(RealSeconds s) {
    state->until = Time::unscaledTime() + s.t;
    return Suspend(state.get(), RoutineState::Wait::RealTime);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    // A condition that already holds costs no frame. An empty one suspends, and Ready then takes
    // it as true in a later frame.
    if (w.condition && w.condition()) return {state.get(), true};
    state->condition = std::move(w.condition);
    state->negate = false;
    return Suspend(state.get(), RoutineState::Wait::Condition);
}

Routine::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    // An empty condition goes on at once here.
    if (!w.condition || !w.condition()) return {state.get(), true};
    state->condition = std::move(w.condition);
    state->negate = true;
    return Suspend(state.get(), RoutineState::Wait::Condition);
}

Routine::Awaiter Routine::promise_type::await_transform(RoutineHandle h) {
    if (h.done()) return {state.get(), true};
    state->awaited = h.state();
    // The waiter link is weak because awaited is a strong one, and two strong links would keep
    // both states alive. There is room for one waiter: a second one replaces the first, which is
    // then resumed by the update pass through its awaited link.
    h.state()->waiter = state;
    return Suspend(state.get(), RoutineState::Wait::Routine);
}

Routine::Awaiter Routine::promise_type::await_transform(Routine&& r) {
    if (!state->scheduler || !state->host) return {state.get(), true};
    // Start throws if the child fails before its first wait, so that error surfaces inside the
    // awaiting routine. A child that has already ended lets the parent go on without suspending.
    RoutineHandle child = state->scheduler->Start(state->host, std::move(r));
    return await_transform(child);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Behaviour* host, Routine routine) {
    if (!routine.valid()) return {};
    Routine::Handle h = routine.Release();
    std::shared_ptr<RoutineState> s = h.promise().state;
    s->handle = h;
    s->host = host;
    s->scheduler = this;
    // Listed before it runs, so that StopAll called from the routine's own body finds it.
    routines_.push_back(s);
    Resume(s);
    // A failure before the first wait belongs to the code that started the routine.
    if (s->error) {
        auto e = s->error;
        s->error = nullptr;
        Finish(*s);
        std::rethrow_exception(e);
    }
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->stopped || !s->handle) return;
    // While this is set, Stop only marks the routine, since a coroutine must not be destroyed
    // while it executes. The check after the resume then finishes it.
    s->running = true;
    s->handle.resume();
    s->running = false;
    auto h = Routine::Handle::from_address(s->handle.address());
    if (h.done() || s->stopped) {
        Finish(*s);
        // A routine waiting for this one goes on in the same frame.
        if (auto w = s->waiter.lock(); w && !w->running && w->wait == RoutineState::Wait::Routine) {
            Resume(w);
            // The waiter was resumed from here and not by a pass of its own, so its failure has to
            // be reported here.
            ReportFailure(*w);
        }
    }
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.done) return;
    s.done = true;
    dirty_ = true;
    // Destroying the coroutine also destroys its local variables. The handle is cleared so that
    // Resume ignores the state from then on.
    if (s.handle && !s.running) {
        s.handle.destroy();
        s.handle = {};
    }
    // Releases what the condition captured and the awaited state, as a RoutineHandle may keep this
    // state for long.
    s.condition = nullptr;
    s.awaited.reset();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const auto& s = handle.state();
    if (!s || s->done || s->scheduler != this) return;
    s->stopped = true;
    // Finish does not resume a waiter; the waiter goes on in an update pass, where Ready sees that
    // the awaited routine is done.
    if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(Behaviour* host) {
    for (auto& s : routines_) {
        if (s->host != host || s->done) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& s : routines_) {
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
    Compact();
}

bool RoutineScheduler::Ready(RoutineState& s, bool endOfFrame) const {
    if (s.done || s.stopped || s.running) return false;
    const int64_t frame = Time::frameCount();
    // Comes before the frame check, because a routine that began this wait during the current
    // frame must resume in the same frame's final pass.
    if (endOfFrame) return s.wait == RoutineState::Wait::EndOfFrame;
    if (s.suspendFrame >= frame) return false; // never twice in the frame it waited in
    switch (s.wait) {
    case RoutineState::Wait::Start:
        return false;
    case RoutineState::Wait::NextFrame:
        return true;
    case RoutineState::Wait::EndOfFrame:
        return false;
    case RoutineState::Wait::GameTime:
        // The margin absorbs rounding: 0.1 + 0.2 gives slightly more than 0.3, yet a clock at 0.3
        // counts as having reached it.
        return Time::time() >= s.until - 1e-9;
    case RoutineState::Wait::RealTime:
        return Time::unscaledTime() >= s.until - 1e-9;
    case RoutineState::Wait::Condition: {
        const bool v = s.condition ? s.condition() : true;
        return s.negate ? !v : v;
    }
    case RoutineState::Wait::Routine:
        return !s.awaited || s.awaited->done;
    }
    return false;
}

// A routine that failed after its start has no caller to tell: the failure is logged.
void RoutineScheduler::ReportFailure(RoutineState& s) {
    if (!s.error) return;
    auto e = s.error;
    s.error = nullptr;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::Error(fmt::format("Routine failed: {0}", ex.what()));
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
}

void RoutineScheduler::RunUpdatePass() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the pointer, because the resumed routine may start others and make the vector
        // move its elements. Those lie beyond n and are not visited in this pass.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (!Ready(*s, false)) continue;
        Resume(s);
        ReportFailure(*s);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    // The count is fixed here too, so a routine started during this pass that waits for the end of
    // the frame gets its turn in the next one.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (!Ready(*s, true)) continue;
        Resume(s);
        ReportFailure(*s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!dirty_) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
                    routines_.end());
    dirty_ = false;
}

} // namespace engine
