#pragma once
#include <gtest/gtest.h>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

// A fresh application (empty scene, time at zero) per test, with the log captured.
class UiTest : public ::testing::Test {
  protected:
    UiTest() {
        engine::Log::SetQuiet(true);
    }
    ~UiTest() override {
        engine::Tween::KillAll();
        engine::Log::SetQuiet(false);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            app.Step(dt);
    }
    // Runs frames until at least `seconds` of game time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(seconds / dt) + 1, dt); }

    engine::LogCapture log;
    engine::Application app;
};
