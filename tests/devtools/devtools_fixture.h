/*
 * Shared base for the developer tools tests: it sets up an application with a render pass and UI
 * system, and moves it on by fixed frames instead of real time. The destructor clears tweens and
 * time scale, which are global and would otherwise leak into the next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/storage/StorageTestUtil.h"
#include "platform/ui/UISystem.h"

// An application drawing on the null device (so screenshots are written), with the log captured.
class DevToolsTest : public ::testing::Test {
  protected:
    DevToolsTest() {
        engine::Log::SetQuiet(true);
        device = engine::RenderDevice::CreateNull(270, 480);
        pass = std::make_unique<engine::RenderPass>(app, *device);
        engine::ui::UISystem::Install(app);
    }
    ~DevToolsTest() override {
        engine::Tween::KillAll();
        engine::Time::SetTimeScale(1);
        pass.reset();
        engine::Log::SetQuiet(false);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app.Step(1.0f / 60.0f);
    }
    // Rounds down and adds a frame, so 0.5 s runs 31 frames.
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }
    void Press(engine::KeyCode key) {
        // Down and up each get their own frame, so a second Press counts as a new one.
        engine::Input::InjectKey(key, true);
        Step();
        engine::Input::InjectKey(key, false);
        Step();
    }
    // 1 May 2024, 13:45:02 local time.
    static std::chrono::system_clock::time_point May1st() {
        std::tm t{};
        t.tm_year = 124;
        t.tm_mon = 4;
        t.tm_mday = 1;
        t.tm_hour = 13;
        t.tm_min = 45;
        t.tm_sec = 2;
        // Lets mktime work out daylight saving, keeping the local hour at 13.
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    }

    engine::LogCapture log;
    engine::Application app;
    // Declared after the app and before the pass, so destruction runs pass, device, app.
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::RenderPass> pass;
    TempDir dir;
};
