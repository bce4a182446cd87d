#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

// A fresh application (empty scene, time at zero) per test, with the log captured.
class SceneTest : public ::testing::Test {
  protected:
    SceneTest() {
        engine::Log::SetQuiet(true);
    }
    ~SceneTest() override {
        engine::Log::SetQuiet(false);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            app.Step(dt);
    }

    engine::LogCapture log;
    engine::Application app;
};
