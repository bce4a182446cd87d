/*
 * Drives the input layer with injected, scheduled and SDL events and checks what it then reports
 * as touches, mouse buttons and keys. The tests follow one rhythm: queue input, step the
 * application once, then read the state of that frame. Most use a fixture that installs input into
 * its own application, while the install test builds applications by hand to check that this also
 * happens on demand. How many frames pass between events matters throughout, since phases and up
 * or down states belong to a single frame.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <stdexcept>
#include <vector>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/EventPump.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// GoogleTest constructs a new fixture object for each test, so every test here gets its own
// Application.
class InputTest : public ::testing::Test {
  protected:
    // The application is a member, so it already exists when this runs, and input is hooked into
    // it before a test queues its first event.
    void SetUp() override {
        Input::Install(app);
    }
    void Step() { app.Step(1.0f / 60.0f); }

    Application app;
};

} // namespace

TEST_F(InputTest, InjectedTouchGoesThroughEveryPhaseOverFrames) {
    // One row is one frame: what is injected before the step and what must be seen after it. With
    // a count of 0 the last two fields are not read.
    struct Frame {
        bool inject;
        TouchPhase injected;
        glm::vec2 at;
        int count;
        TouchPhase seen;
        glm::vec2 delta;
    };
    // The expected delta is taken from the previous frame, not from where the finger went down:
    // the second row goes from (100, 200) to (130, 180), giving (30, -20), and the Ended row from
    // (130, 180) to (140, 180), giving (10, 0).
    const std::vector<Frame> frames = {
        {true, TouchPhase::Began, {100, 200}, 1, TouchPhase::Began, {0, 0}},
        {true, TouchPhase::Moved, {130, 180}, 1, TouchPhase::Moved, {30, -20}},
        {false, TouchPhase::Stationary, {}, 1, TouchPhase::Stationary, {0, 0}},
        {true, TouchPhase::Moved, {130, 180}, 1, TouchPhase::Stationary, {0, 0}}, // a move to the same point
        {true, TouchPhase::Ended, {140, 180}, 1, TouchPhase::Ended, {10, 0}},
        {false, TouchPhase::Stationary, {}, 0, TouchPhase::Ended, {0, 0}},
    };
    int i = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(i++);
        if (f.inject) Input::InjectTouch(3, f.injected, f.at);
        Step();
        ASSERT_EQ(Input::touchCount(), f.count);
        // With no touch left, GetTouch(0) would throw, so the last row ends at the count.
        if (f.count == 0) continue;
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, f.seen);
        EXPECT_EQ(t.deltaPosition, f.delta);
        // The raw position stays where the finger first went down, in every phase up to Ended.
        EXPECT_EQ(t.rawPosition, glm::vec2(100, 200));
    }
}

TEST_F(InputTest, FingerDrivesMouseButtonZeroAndSecondFingerDoesNot) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 20});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));

    Input::InjectTouch(1, TouchPhase::Began, {500, 600});
    Input::InjectTouch(0, TouchPhase::Moved, {15, 25});
    Step();
    EXPECT_EQ(Input::touchCount(), 2);
    // Down is true only in the frame of the press. Finger 0 is still held here, and the second
    // finger's Began must not raise it again.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(15, 25, 0)); // the first finger, not the second

    Input::InjectTouch(1, TouchPhase::Ended, {500, 600});
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "the second finger's release is not the mouse's";
    Input::InjectTouch(0, TouchPhase::Ended, {15, 25});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // In the frame of the release, up is already true and held already false.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseLeftButtonShowsAsTouchZero) {
    Input::InjectMouseMove({50, 60});
    Step();
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is not a touch";

    Input::InjectMouseButton(0, true, {50, 60});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).type, TouchType::Mouse);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::InjectMouseMove({70, 60});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));

    // Button 1 gets its own mouse state, but the count stays at the one touch made by button 0.
    Input::InjectMouseButton(1, true, {70, 60});
    Step();
    EXPECT_EQ(Input::touchCount(), 1) << "only the left button is a touch";
    EXPECT_TRUE(Input::GetMouseButtonDown(1));

    Input::InjectMouseButton(0, false, {70, 60});
    Step();
    // An ended touch can still be read in the frame of its release; the step after that removes
    // it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSpreadOverTwoFrames) {
    Input::InjectMouseButton(0, true, {5, 5});
    Input::InjectMouseButton(0, false, {5, 5});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Clears the mouse's ended touch, so the count of 1 below is finger 7 alone.
    Step();

    // The four events take three frames: Began alone, then Ended together with the F1 press that
    // waited behind it, then the F1 release, which cannot share a frame with its own press.
    Input::InjectTouch(7, TouchPhase::Began, {1, 1});
    Input::InjectTouch(7, TouchPhase::Ended, {2, 2});
    Input::InjectKey(KeyCode::F1, true);
    Input::InjectKey(KeyCode::F1, false);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Everything after a deferred release waits with it, so the order of events holds.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(2, 2));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
    EXPECT_FALSE(Input::GetKey(KeyCode::F1));
}

TEST_F(InputTest, ScheduledTouchesPlayFrameByFrame) {
    // The first argument counts frames from now: 0 plays in the first step, 2 in the third and 3
    // in the fourth. Nothing is due in the second step, so the held finger reads Stationary there.
    Input::ScheduleTouch(0, 0, TouchPhase::Began, {0, 0});
    Input::ScheduleTouch(2, 0, TouchPhase::Moved, {0, 50});
    Input::ScheduleTouch(3, 0, TouchPhase::Ended, {0, 50});
    std::vector<TouchPhase> seen;
    for (int i = 0; i < 4; ++i) {
        Step();
        seen.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                             TouchPhase::Ended}));
    EXPECT_EQ(Input::scheduledCount(), 0);
}

// Valid indices run from 0 to touchCount() - 1, so before the first touch even 0 throws.
TEST_F(InputTest, GetTouchOutsideTheRangeThrows) {
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    Input::InjectTouch(0, TouchPhase::Began, {0, 0});
    Step();
    EXPECT_NO_THROW(Input::GetTouch(0));
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, SdlEventsUseBottomLeftPixelsAndSkipSdlsOwnCopies) {
    Screen::SetSize(1080, 1920);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 11;
    // SDL's id is not passed on: the touch is expected to report finger 0, not 99.
    e.tfinger.fingerId = 99;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f; // a quarter down from the top
    EventPump::Instance().Dispatch(e, nullptr, nullptr);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id. If they were let through, one
    // finger would count twice.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    EventPump::Instance().Dispatch(copy, nullptr, nullptr);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).type, TouchType::Direct);
    // x is 0.25 * 1080 = 270. SDL measures y from the top, so it is flipped: (1 - 0.25) * 1920 =
    // 1440.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 1440));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    EventPump::Instance().Dispatch(key, nullptr, nullptr);
    // The same key again as an auto-repeat, before the step; it must not disturb the press already
    // queued.
    key.key.repeat = 1;
    EventPump::Instance().Dispatch(key, nullptr, nullptr);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_EQ(Input::touchCount(), 1) << "the mouse copy of the finger is not a second touch";
}

// Each round ends with its touch still held, so the count of 0 at the start of the second round
// shows that nothing carries over. As the address may be reused, it cannot tell a new application
// from the old one.
TEST(InputInstall, EachNewApplicationGetsTheInputStepAndStartsEmpty) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Application app; // often at the same address as the previous one
        EXPECT_EQ(Input::touchCount(), 0);
        Input::InjectTouch(0, TouchPhase::Began, {0, 0}); // installs the step without an explicit call
        app.Step(1.0f / 60.0f);
        EXPECT_EQ(Input::touchCount(), 1);
    }
}

TEST_F(InputTest, LosingTheFocusCancelsTouchesAndReleasesKeys) {
    Input::InjectTouch(0, TouchPhase::Began, {10, 10});
    Input::InjectKey(KeyCode::Space, true);
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EventPump::Instance().Dispatch(e, nullptr, nullptr);
    // The lost focus acts like a release of everything held: the canceled touch stays readable for
    // this one frame, and mouse button 0, which follows it, goes up too.
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}
