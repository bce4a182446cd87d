#include "foundation/MainThreadDispatcher.h"

#include <fmt/format.h>

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/GameServices.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace {

// The queue and its lock. Leaked on purpose: worker threads may still post
// while static destructors run at exit.
struct Queue {
    std::mutex lock;
    std::deque<std::function<void(MainThreadDispatcher&)>> entries;
    // While a drain runs, entries from other threads wait here for the next one.
    std::deque<std::function<void(MainThreadDispatcher&)>> later;
    bool draining = false;
    std::thread::id drainThread;
};

Queue& TheQueue() {
    static Queue* q = new Queue();
    return *q;
}

engine::Ref<MainThreadDispatcher>& Registered() {
    return GameServices::Current().InstanceOf<MainThreadDispatcher>();
}

} // namespace

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    if (!Exists()) Registered() = engine::Scene::Active().FindFirstObjectOfType<MainThreadDispatcher>();
    return Registered().get();
}

bool MainThreadDispatcher::Exists() {
    return Registered().get() != nullptr;
}

void MainThreadDispatcher::Awake() {
    // A second dispatcher neither replaces the first nor is removed.
    if (!Exists()) Registered() = this;
}

void MainThreadDispatcher::Push(Entry entry) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.draining && std::this_thread::get_id() != q.drainThread)
        q.later.push_back(std::move(entry));
    else
        q.entries.push_back(std::move(entry));
}

size_t MainThreadDispatcher::QueuedCount() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    return q.entries.size() + q.later.size();
}

void MainThreadDispatcher::StartRoutine(engine::Routine action) {
    // std::function needs a copyable callable; the routine itself moves once.
    auto routine = std::make_shared<engine::Routine>(std::move(action));
    Push(
        [routine](MainThreadDispatcher& host) { host.engine::Behaviour::StartRoutine(std::move(*routine)); });
}

engine::RoutineHandle MainThreadDispatcher::StartRoutineNow(engine::Routine action) {
    return engine::Behaviour::StartRoutine(std::move(action));
}

engine::Routine MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
    action();
    co_await engine::NextFrame{};
}

engine::Routine MainThreadDispatcher::DelayedActionWrapper(std::function<void()> action, float time) {
    co_await engine::Seconds{time};
    action();
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Push([action = std::move(action)](MainThreadDispatcher& host) {
        host.engine::Behaviour::StartRoutine(ActionWrapper(action));
    });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action, float time) {
    Push([action = std::move(action), time](MainThreadDispatcher& host) {
        host.engine::Behaviour::StartRoutine(DelayedActionWrapper(action, time));
    });
}

void MainThreadDispatcher::Update() {
    Queue& q = TheQueue();
    std::unique_lock<std::mutex> guard(q.lock);
    if (q.draining) return; // a drained entry stepped a frame: the outer drain goes on
    q.draining = true;
    q.drainThread = std::this_thread::get_id();
    const auto finish = [&q] {
        q.draining = false;
        for (auto& e : q.later)
            q.entries.push_back(std::move(e));
        q.later.clear();
    };
    while (!q.entries.empty()) {
        Entry entry = std::move(q.entries.front());
        q.entries.pop_front();
        // The lock is not held while the work runs, so other threads can post
        // and the work itself can queue more.
        guard.unlock();
        try {
            entry(*this);
        } catch (const std::exception& e) {
            guard.lock();
            finish();
            engine::Log::Error(fmt::format("[MainThreadDispatcher] A queued action failed: {0}", e.what()));
            return;
        } catch (...) {
            guard.lock();
            finish();
            engine::Log::Error("[MainThreadDispatcher] A queued action failed");
            return;
        }
        guard.lock();
    }
    finish();
}
