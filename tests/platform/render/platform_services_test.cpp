/*
 * Checks the services around the application: opening web addresses, the identifier, window
 * events, screen coordinates and the fixed-step loop. Events are built by hand and dispatched
 * straight to the pump, and a handler records addresses in place of opening them. Much of the
 * state involved is static and outlives a test, so handlers, identifier and screen size are put
 * back at the end.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/AppInfo.h"
#include "platform/render/Browser.h"
#include "platform/render/EventPump.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/Screen.h"

using namespace engine;

TEST(Browser, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    Browser::SetHandler([&](const std::string& url) { opened.push_back(url); });
    LogCapture log;
    // Quiet mode does not stop the capture: the refusals are still counted below.
    Log::SetQuiet(true);
    const char* accepted[] = {"https://play.example.org/store/apps/details?id=com.halvane.presidium",
                              "HTTP://example.org/privacy"};
    // Refused are other schemes, a missing scheme or host, and a space or line break within the
    // address. Each logs one error and never reaches the handler.
    const char* refused[] = {
        "",         "example.org", "file:///etc/passwd", "--help",           "javascript:alert(1)",
        "https://", "https://a b", "https://a\nb",       "ftp://example.org"};
    for (const char* u : accepted)
        EXPECT_TRUE(Browser::OpenURL(u)) << u;
    for (const char* u : refused)
        EXPECT_FALSE(Browser::OpenURL(u)) << u;
    Log::SetQuiet(false);
    Browser::ResetHandler();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(std::size(refused)));
}

TEST(Browser, HeadlessApplicationOnlyLogsTheAddress) {
    Application app;
    app.isHeadless = true;
    LogCapture log;
    EXPECT_TRUE(Browser::OpenURL("https://example.org/privacy"));
    EXPECT_TRUE(log.Contains("Open URL https://example.org/privacy", LogLevel::Info));
}

TEST(AppInfo, IdentifierFollowsTheRunningApplication) {
    EXPECT_EQ(AppInfo::identifier(), AppInfo::kDefaultIdentifier);
    {
        Application app;
        app.identifier = "org.example.other";
        EXPECT_EQ(AppInfo::identifier(), "org.example.other");
        // While an application is running the new value is written into it, and it remains in
        // force after that application is destroyed.
        AppInfo::SetIdentifier("org.example.third");
        EXPECT_EQ(app.identifier, "org.example.third");
    }
    EXPECT_EQ(AppInfo::identifier(), "org.example.third");
    // Without this the default expected at the top would fail if the test ran again in the same
    // process.
    AppInfo::SetIdentifier(AppInfo::kDefaultIdentifier);
}

TEST(EventPump, WindowEventsDriveTheApplicationAndReachListeners) {
    Application app;
    EventPump& pump = EventPump::Instance();
    std::vector<Uint32> seen;
    // Receives each event dispatched until it is removed, whether or not the event changes the
    // application.
    const auto id = pump.AddListener([&](const SDL_Event& e) { seen.push_back(e.type); });

    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        pump.Dispatch(e, &app, nullptr);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_MINIMIZED); // repeated: one pause only
    app.Step(0.016f);
    EXPECT_FALSE(app.hasFocus());
    EXPECT_TRUE(app.paused());
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    app.Step(0.016f);
    EXPECT_TRUE(app.hasFocus());
    EXPECT_FALSE(app.paused());
    EXPECT_FALSE(app.quitRequested());
    window(SDL_WINDOWEVENT_CLOSE);
    // The quit request is visible right after dispatch, with no step in between, while focus and
    // pause are read after one.
    EXPECT_TRUE(app.quitRequested());

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    pump.Dispatch(motion, &app, nullptr);
    pump.RemoveListener(id);
    pump.Dispatch(motion, &app, nullptr);
    // Six window events and the first motion; the second motion came after the listener was
    // removed.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen.back(), static_cast<Uint32>(SDL_MOUSEMOTION));
}

TEST(Screen, WindowPointsBecomeBottomLeftPixels) {
    Screen::SetSize(1080, 1920);
    Screen::SetPointScale({2.0f, 2.0f});
    EXPECT_EQ(Screen::FromWindowPoint(0, 0), glm::vec2(0, 1920));
    // Window points count down from the top and pixels up from the bottom: (540, 960) doubles to
    // (1080, 1920), and y becomes 1920 - 1920 = 0.
    EXPECT_EQ(Screen::FromWindowPoint(540, 960), glm::vec2(1080, 0));
    // Normalized points ignore the point scale: y is 1920 - 0.25 * 1920 = 1440.
    EXPECT_EQ(Screen::FromNormalizedPoint(0.5f, 0.25f), glm::vec2(540, 1440));
    Screen::Reset();
    EXPECT_FLOAT_EQ(Screen::aspect(), 1080.0f / 1920.0f);
}

TEST(FrameLoop, FixedStepRunsTheTargetRateUntilAsked) {
    Application app;
    struct Counter : Copyable<Counter> {
        int frames = 0;
        float lastDt = 0;
        void Update() override {
            ++frames;
            lastDt = Time::deltaTime();
            // The count carries over between the two runs below: three frames, then two more. The
            // frame that asks to quit is still finished and counted.
            if (frames == 5) Application::Current()->Quit();
        }
    };
    auto* c = GameObject::Create("counter")->AddComponent<Counter>();
    Time::SetTargetFrameRate(30);
    EXPECT_EQ(FrameLoop::RunFixedStep(app, 3), 3);
    EXPECT_FLOAT_EQ(c->lastDt, 1.0f / 30.0f);
    Time::SetTargetFrameRate(-1);                    // unset: 60 frames a second
    EXPECT_EQ(FrameLoop::RunFixedStep(app, 100), 2); // the fifth frame quits
    EXPECT_FLOAT_EQ(c->lastDt, 1.0f / 60.0f);
    EXPECT_TRUE(app.hasQuit());
}
