/*
 * Checks the queue that brings work to the main thread: order, delays in game time, a throwing
 * entry, posts from several threads, and routines hosted by the dispatcher. Work is queued first
 * and runs when Frames steps the scene, so the tests compare the record before and after a step.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "foundation/MainThreadDispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

class MainThreadDispatcherTest : public SceneTest {
  protected:
    MainThreadDispatcherTest() {
        dispatcher = engine::GameObject::Create("dispatcher")->AddComponent<MainThreadDispatcher>();
        Frames(1); // past Start
    }
    // One frame may not empty the queue, since a throwing entry ends its drain. The limit of 4
    // keeps work that queues itself again from holding the teardown forever.
    ~MainThreadDispatcherTest() override {
        // Whatever a failed test left queued must not leak into the next one.
        for (int i = 0; i < 4 && MainThreadDispatcher::QueuedCount() > 0; ++i)
            Frames(1);
    }
    MainThreadDispatcher* dispatcher = nullptr;
    std::vector<std::string> ran;
};

TEST_F(MainThreadDispatcherTest, QueuedWorkRunsInOrderAtTheNextFrame) {
    EXPECT_EQ(MainThreadDispatcher::Instance(), dispatcher);
    dispatcher->Enqueue([&] { ran.push_back("a"); });
    dispatcher->Enqueue([&] {
        ran.push_back("b");
        // Queued by drained work: runs in the same drain.
        dispatcher->Enqueue([&] { ran.push_back("c"); });
    });
    bool routineBegan = false;
    // The flag is passed as a parameter, not captured: the captures of a coroutine lambda die with
    // the temporary lambda, while its parameters live in the coroutine frame. StartRoutine queues
    // the routine, so it has not begun before the next frame.
    dispatcher->StartRoutine([](bool& began) -> engine::Routine {
        began = true;
        co_await engine::NextFrame{};
    }(routineBegan));
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(routineBegan);
    Frames(1);
    EXPECT_THAT(ran, ::testing::ElementsAre("a", "b", "c"));
    EXPECT_TRUE(routineBegan);
    EXPECT_EQ(MainThreadDispatcher::QueuedCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, DelayedWorkWaitsForGameTime) {
    double ranAt = -1;
    dispatcher->Enqueue([&] { ranAt = engine::Time::time(); }, 0.5f);
    const double queuedAt = engine::Time::time();
    Frames(20, 0.02f); // 0.4 s
    EXPECT_LT(ranAt, 0);
    engine::Time::SetTimeScale(0);
    // These 30 frames would add 0.6 s if the delay ran on unscaled time; at scale 0 the game clock
    // stays at 0.4 s.
    Frames(30, 0.02f);
    EXPECT_LT(ranAt, 0); // paused game time
    engine::Time::SetTimeScale(1);
    Frames(10, 0.02f);
    ASSERT_GE(ranAt, 0);
    // The first frame takes the entry at 0.02 s and the 0.5 s count from there, giving 0.52. The
    // tolerance is just over one frame.
    EXPECT_NEAR(ranAt - queuedAt, 0.52, 0.021); // half a second after the next frame
}

TEST_F(MainThreadDispatcherTest, AFailingEntryEndsTheDrainAndTheRestRunNextFrame) {
    dispatcher->Enqueue([&] { ran.push_back("a"); });
    dispatcher->Enqueue([&] { throw std::runtime_error("boom"); });
    dispatcher->Enqueue([&] { ran.push_back("b"); });
    Frames(1);
    EXPECT_THAT(ran, ::testing::ElementsAre("a"));
    EXPECT_TRUE(log.Contains("[MainThreadDispatcher] A queued action failed: boom", engine::LogLevel::Error));
    // The failing entry is already consumed, so this frame goes on with b instead of throwing
    // again.
    Frames(1);
    EXPECT_THAT(ran, ::testing::ElementsAre("a", "b"));
}

TEST_F(MainThreadDispatcherTest, WorkFromOtherThreadsIsNeitherLostNorRunTwice) {
    constexpr int kThreads = 6;
    constexpr int kEach = 2000;
    std::map<int, std::vector<int>> seen; // per thread, in running order (main thread only)
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kEach; ++i) {
                MainThreadDispatcher* d = dispatcher; // obtained on the main thread
                // The numbers are captured by value because the callback runs after the loop has
                // moved on. The map needs no lock, as the callbacks run on the main thread.
                d->Enqueue([&seen, t, i] { seen[t].push_back(i); });
                if (i % 97 == 0) std::this_thread::yield();
            }
        });
    }
    // The main thread keeps stepping frames (and draining) while they post.
    while (started < kThreads)
        std::this_thread::yield();
    for (int f = 0; f < 200; ++f)
        Frames(1);
    // Joining comes before the ASSERT lines, because leaving the test with a joinable std::thread
    // would end the program. Nothing is posted after it, so the next frames drain what is left.
    for (auto& w : workers)
        w.join();
    Frames(2);
    ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads));
    for (const auto& [t, order] : seen) {
        ASSERT_EQ(order.size(), static_cast<size_t>(kEach)) << "thread " << t;
        // With the size known to be 2000, matching each index rules out lost, repeated and swapped
        // entries. Order between threads is left open.
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(order[static_cast<size_t>(i)], i) << "thread " << t;
    }
}

TEST_F(MainThreadDispatcherTest, RoutinesHostedByTheDispatcherEndWithIt) {
    int steps = 0;
    engine::RoutineHandle h = dispatcher->StartRoutineNow([](int& n) -> engine::Routine {
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    }(steps));
    EXPECT_EQ(steps, 1); // ran to its first wait at once
    Frames(3);
    // One step at the start and one for each of the 3 frames.
    EXPECT_EQ(steps, 4);
    engine::Destroy(dispatcher->gameObject());
    Frames(1);
    // The loop has no exit of its own; the routine is done because its host was destroyed.
    EXPECT_TRUE(h.done());
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    EXPECT_EQ(MainThreadDispatcher::Instance(), nullptr);
}

} // namespace
