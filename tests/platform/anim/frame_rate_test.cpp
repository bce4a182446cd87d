// The rate a shown window runs at: the full rate while anything but the
// scene's idle motion moves, a lower one after two quiet seconds, the full
// rate again from the frame after the next input or animation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FrameRateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Particles step in the render pass's hook, which this test has none of.
        app_.AddHook(Application::Phase::Animate,
                     [] { ParticleSystem::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }
    void TearDown() override {
        Tween::KillAll();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            app_.Step(kFrame);
    }
    int Wanted() const { return FramePacer::WantedFrameRate(app_); }
    // Quiet long enough to be at the idle rate.
    void Settle() {
        Run(static_cast<float>(FramePacer::kIdleAfterSeconds) + 0.1f);
        ASSERT_EQ(Wanted(), FramePacer::kIdleFrameRate);
    }

    Application app_;
};

TEST_F(FrameRateTest, QuietForTwoSecondsGoesIdle) {
    EXPECT_EQ(Wanted(), FramePacer::FrameRate());
    Run(static_cast<float>(FramePacer::kIdleAfterSeconds) - 0.1f);
    EXPECT_EQ(Wanted(), FramePacer::FrameRate());
    Run(0.2f);
    EXPECT_EQ(Wanted(), FramePacer::kIdleFrameRate);
    EXPECT_LT(FramePacer::kIdleFrameRate, FramePacer::FrameRate());
}

// Each kind of activity brings the full rate back in the frame it happens,
// and keeps it while it lasts; idle motion does not.
TEST_F(FrameRateTest, ActivityBringsTheFullRateBack) {
    GameObject* go = GameObject::Create("thing");
    struct Case {
        std::string name;
        std::function<void()> start;
        bool now;     // full rate in the frame after it starts
        bool lasting; // still full rate three seconds on
    };
    const Case cases[] = {
        {"tween", [go] { Tween::Scale(go->transform(), 2.0f, 5.0f); }, true, true},
        {"ambient tween", [go] { Tween::Scale(go->transform(), 3.0f, 5.0f).SetAmbient(); }, false, false},
        {"delayed tween, waiting", [go] { Tween::Scale(go->transform(), 2.0f, 1.0f).SetDelay(60.0f); }, false, false},
        {"touch held", [] { Input::InjectTouch(0, TouchPhase::Began, {10, 10}); }, true, true},
        {"mouse move", [] { Input::InjectMouseMove({20, 30}); }, true, false},
        {"particles",
         [go] {
             auto* ps = go->AddComponent<ParticleSystem>();
             ps->main().startLifetime = 10.0f;
             ps->emission().rateOverTime = 0.0f;
             ps->Emit(3);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        c.start();
        Run(kFrame);
        EXPECT_EQ(Wanted(), c.now ? FramePacer::FrameRate() : FramePacer::kIdleFrameRate);
        Run(3.0f);
        EXPECT_EQ(Wanted(), c.lasting ? FramePacer::FrameRate() : FramePacer::kIdleFrameRate);
        Tween::KillAll();
        Input::Reset();
        if (auto* ps = go->GetComponent<ParticleSystem>()) ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
}

TEST_F(FrameRateTest, HiddenAndUnfocusedWindowsOutrankIdle) {
    Settle();
    app_.SetFocus(false);
    Run(kFrame);
    EXPECT_EQ(Wanted(), FramePacer::kUnfocusedFrameRate);
    app_.SetPaused(true);
    Run(kFrame);
    EXPECT_EQ(Wanted(), FramePacer::kPausedFrameRate);
}

} // namespace
