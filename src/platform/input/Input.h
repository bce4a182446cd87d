#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/KeyCode.h"

namespace engine {

class Application;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// Where a touch comes from: a finger on a touch screen, or the mouse's left
// button shown as a touch (the primary-pointer emulation).
enum class TouchType : uint8_t { Direct, Mouse };

// One pointer on the screen during one frame.
struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the bottom-left corner, y up (see Input).
    glm::vec2 position{0.0f};
    glm::vec2 rawPosition{0.0f};   // where the touch began
    glm::vec2 deltaPosition{0.0f}; // movement since the previous frame
    float deltaTime = 0.0f;        // seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
};

// Touches, mouse and keys, as seen by game code during one frame.
//
// Positions are screen pixels with the origin at the bottom-left corner and y
// up, the convention of every screen position in the engine (Screen, Camera,
// the UI). Events that arrive between two frames (from SDL or injected) are
// applied together at the next frame's input step, so the state is the same
// for everything that reads it during a frame. A press and a release of the
// same finger, button or key that arrive between the same two frames are
// spread over two frames (down in the first, up in the next), so no tap or
// click is lost however short.
//
// When the window loses the focus, every touch is cancelled and every held
// button and key released, since their releases would go to another window.
//
// Primary-pointer emulation, as on a phone: the mouse's left button held down
// shows as a touch (finger id 0, type Mouse); and the first finger on a touch
// screen drives mouse button 0 and mousePosition while it is down.
class Input {
  public:
    static int touchCount();
    // The touch at `index` in 0 … touchCount() − 1, in the order they began.
    // Throws std::out_of_range naming the index otherwise.
    static Touch GetTouch(int index);
    static bool touchSupported();
    static bool mousePresent();

    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    // Wheel notches this frame; y > 0 is away from the user.
    static glm::vec2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Injection, for tests and the scripted headless mode: queued and applied
    // at the next frame's input step exactly like device events. A Stationary
    // touch injects nothing (the finger stays where it is). No SDL needed.
    static void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseButton(int button, bool down, glm::vec2 position);
    static void InjectMouseWheel(glm::vec2 delta);
    static void InjectKey(KeyCode key, bool down);
    // The same, applied at the input step `frames` frames after the next one
    // (0 = the next frame): a script of touches played frame by frame.
    static void ScheduleTouch(int frames, int fingerId, TouchPhase phase, glm::vec2 position);
    static int scheduledCount();

    // Drops every touch, held button and key and every queued event.
    static void Reset();

    // Hooks the per-frame input step into the application's Input phase and
    // listens to SDL's mouse, touch and key events through the event pump.
    // Idempotent; the run does it for every application when it starts.
    static void Install(Application& app);
    // The input step itself (the installed hook calls it once per frame).
    static void NewFrame();
};

} // namespace engine
