/*
 * Turns queued device and injected events into one picture of touches, mouse buttons, keys and
 * wheel for each frame. Events wait in a queue, or in a schedule until their step comes. NewFrame
 * clears the previous step's presses and releases, moves due events into the queue and feeds them
 * to Apply, which either changes the state or refuses an event that has to wait. The queries then
 * read what the step left behind. All of it is held in the InputState that S() returns, and
 * nothing queued takes effect until NewFrame runs, normally through the hook that Install adds.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputState.h"

namespace engine {
namespace {

using input_detail::PointerKey;
using input_detail::RawEvent;
using Kind = RawEvent::Kind;

// Two taps closer than this in time and space count as a double tap.
constexpr double kMultiTapSeconds = 0.3;
constexpr float kMultiTapPixels = 40.0f;

using input_detail::ActiveTouch;
using input_detail::kButtons;
using input_detail::kKeys;
using input_detail::Scheduled;
using State = InputState;

State& S() {
    return RuntimeParts::input();
}

// Gives -1 for 0, negative values and anything from kKeys up, so callers must test the result
// before indexing the key bitsets.
int KeyIndex(KeyCode k) {
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeys ? i : -1;
}

// The pointer goes into the touches vector, so a push_back invalidates it. A touch that ended in
// this step is still found, which is why callers look at endedNow.
ActiveTouch* Find(const PointerKey& key) {
    for (auto& t : S().touches)
        if (t.key == key) return &t;
    return nullptr;
}

bool AnyOtherActive(const ActiveTouch* except) {
    for (auto& t : S().touches)
        if (&t != except && !t.endedNow) return true;
    return false;
}

// Ended touches keep their id until the next NewFrame erases them, so an id is not reused while
// its end is still visible. With ids 0 and 2 taken, the result is 1.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (auto& t : S().touches)
            if (t.touch.fingerId == id) used = true;
        if (!used) return id;
    }
}

// Applies one event. False when it cannot go into this frame without hiding
// an earlier change (a release right after the press in the same step): the
// event and everything after it then waits for the next step.
bool Apply(const RawEvent& e) {
    // Each refusal below comes before the event has changed anything, so the same event can be
    // tried again whole at the next step.
    State& s = S();
    const double now = Time::unscaledTime();
    switch (e.kind) {
    case Kind::TouchDown: {
        if (ActiveTouch* t = Find(e.pointer)) {
            // The same pointer's earlier touch is still on show as ended; a second entry with the
            // same key would make Find ambiguous.
            if (t->endedNow) return false;
            t->touch.position = e.position; // a repeated press is a move
            return true;
        }
        // Only a touch that begins while no other is active becomes primary. The flag is fixed
        // here: a second finger does not inherit it when the first one lifts.
        const bool primary = !AnyOtherActive(nullptr);
        const bool drivesMouse = primary && e.pointer.origin != PointerKey::Origin::Mouse;
        // Button 0 was released in this step: the new press waits, or the release would be lost.
        if (drivesMouse && s.up[0]) return false;
        ActiveTouch t;
        t.key = e.pointer;
        // A device finger takes the lowest free id; the mouse and injected fingers keep theirs.
        t.touch.fingerId = e.pointer.origin == PointerKey::Origin::Injected
                               ? static_cast<int>(e.pointer.finger)
                           : e.pointer.origin == PointerKey::Origin::Mouse ? 0
                                                                           : FreeFingerId();
        t.touch.position = t.touch.rawPosition = t.previous = e.position;
        t.touch.phase = TouchPhase::Began;
        t.touch.type = e.pointer.origin == PointerKey::Origin::Mouse ? TouchType::Mouse : TouchType::Direct;
        // The gap runs from the step of the last release to the step of this press. After a single
        // tap released at 10.0 s, a press at 10.2 s within 40 pixels gets tapCount 2; at 10.4 s it
        // keeps the default 1. A negative lastTapTime means no tap yet.
        if (s.lastTapTime >= 0 && now - s.lastTapTime <= kMultiTapSeconds &&
            glm::distance(s.lastTapPos, e.position) <= kMultiTapPixels)
            t.touch.tapCount = s.lastTapCount + 1;
        t.lastChange = now;
        t.beganNow = true;
        t.primary = primary;
        // If the real mouse already holds button 0, the finger leaves it alone; emulatedButton
        // stays false, so lifting the finger does not release the mouse's button.
        if (drivesMouse && !s.held[0]) {
            s.held[0] = s.down[0] = true;
            s.emulatedButton = true;
            s.mouse = e.position;
        }
        s.touches.push_back(t);
        return true;
    }
    case Kind::TouchMove: {
        ActiveTouch* t = Find(e.pointer);
        if (!t || t->endedNow) return true; // a move of a finger we never saw go down
        t->touch.position = e.position;
        if (t->primary && s.emulatedButton) s.mouse = e.position;
        return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
        ActiveTouch* t = Find(e.pointer);
        if (!t || t->endedNow) return true;
        // A touch that began in this step has to be seen down for a frame before it ends.
        if (t->beganNow) return false;
        t->touch.position = e.position;
        t->touch.phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        t->endedNow = true;
        if (t->primary && s.emulatedButton) {
            s.mouse = e.position;
            s.held[0] = false;
            s.up[0] = true;
            s.emulatedButton = false;
        }
        // A cancelled touch is no tap. Storing the touch's own count lets a run continue: a
        // release with count 2 makes a quick third press count 3.
        if (e.kind == Kind::TouchUp) {
            s.lastTapTime = now;
            s.lastTapPos = e.position;
            s.lastTapCount = t->touch.tapCount;
        }
        return true;
    }
    case Kind::MouseMove: {
        s.mouse = e.position;
        s.mouseSeen = true;
        // With the left button up there is no mouse touch, and the forwarded move is simply
        // ignored. Touch moves are never refused, so neither is this event.
        RawEvent move = e;
        move.kind = Kind::TouchMove;
        move.pointer = {PointerKey::Origin::Mouse, 0, 0};
        return Apply(move);
    }
    case Kind::MouseDown: {
        if (e.button < 0 || e.button >= kButtons) return true;
        if (s.up[e.button]) return false;
        // A repeated press changes nothing. This also covers button 0 while a finger holds it.
        if (s.held[e.button]) return true;
        if (e.button == 0) {
            // The left button is the mouse's touch; it must fit into this step too.
            RawEvent press = e;
            press.kind = Kind::TouchDown;
            press.pointer = {PointerKey::Origin::Mouse, 0, 0};
            // For the mouse's touch this is the one case in which Apply would refuse the press, so
            // testing it first lets the result of the call below be ignored.
            if (ActiveTouch* t = Find(press.pointer); t && t->endedNow) return false;
            Apply(press);
        }
        s.mouse = e.position;
        s.mouseSeen = true;
        s.held[e.button] = s.down[e.button] = true;
        return true;
    }
    case Kind::MouseUp: {
        if (e.button < 0 || e.button >= kButtons) return true;
        if (s.down[e.button]) return false;
        // While a finger holds button 0, a mouse release must not end the finger's press; the
        // button goes up when that finger lifts.
        if (!s.held[e.button] || (e.button == 0 && s.emulatedButton)) return true;
        s.mouse = e.position;
        s.held[e.button] = false;
        s.up[e.button] = true;
        // The mouse's touch begins in the same step as down[0], so the test of s.down above has
        // already ruled out a refusal here.
        if (e.button == 0) {
            RawEvent release = e;
            release.kind = Kind::TouchUp;
            release.pointer = {PointerKey::Origin::Mouse, 0, 0};
            Apply(release);
        }
        return true;
    }
    case Kind::Wheel:
        // Several wheel events in one step add up; position carries the delta, not a place on the
        // screen.
        s.wheel += e.position;
        return true;
    case Kind::KeyDown: {
        const int k = KeyIndex(e.key);
        if (k < 0) return true;
        if (s.keysUp[k]) return false;
        // Only the change from up to down counts as a press, so a second KeyDown for a held key
        // does not report it again.
        if (!s.keys[k]) s.keysDown[k] = true;
        s.keys[k] = true;
        return true;
    }
    case Kind::KeyUp: {
        const int k = KeyIndex(e.key);
        if (k < 0 || !s.keys[k]) return true;
        if (s.keysDown[k]) return false;
        s.keys[k] = false;
        s.keysUp[k] = true;
        return true;
    }
    case Kind::LetGoOfEverything: {
        // Whatever began in this step is seen down first; the rest is let go now.
        for (const auto& t : s.touches)
            if (t.beganNow) return false;
        for (int b = 0; b < kButtons; ++b)
            if (s.down[static_cast<size_t>(b)]) return false;
        if ((s.keysDown & s.keys).any()) return false;
        for (auto& t : s.touches) {
            if (t.endedNow) continue;
            t.touch.phase = TouchPhase::Canceled;
            t.endedNow = true;
        }
        for (int b = 0; b < kButtons; ++b) {
            if (!s.held[static_cast<size_t>(b)]) continue;
            s.held[static_cast<size_t>(b)] = false;
            s.up[static_cast<size_t>(b)] = true;
        }
        s.emulatedButton = false;
        // Or-ing keeps the releases already made in this step alongside the ones forced now.
        s.keysUp |= s.keys;
        s.keys.reset();
        return true;
    }
    }
    return true;
}

// NewFrame raises step before it compares, so the next step is step + 1. With step at 10, frames =
// 2 gives due 13: step 11 is the next frame and 13 is two after it. Zero or less goes straight to
// the queue.
void Queue(int frames, const RawEvent& e) {
    State& s = S();
    if (frames <= 0)
        s.queue.push_back(e);
    else
        s.scheduled.push_back({s.step + 1 + frames, e});
}

} // namespace

namespace input_detail {
void Push(const RawEvent& event) {
    S().queue.push_back(event);
}
} // namespace input_detail

void Input::NewFrame() {
    State& s = S();
    ++s.step;
    const double now = Time::unscaledTime();

    // Ended touches stayed in the list for one frame so that game code could see their last phase.
    std::erase_if(s.touches, [](const ActiveTouch& t) { return t.endedNow; });
    for (auto& t : s.touches) {
        t.previous = t.touch.position;
        t.beganNow = false;
    }
    // Only the per-frame changes are cleared; held and keys carry over until a release.
    s.down.fill(false);
    s.up.fill(false);
    s.keysDown.reset();
    s.keysUp.reset();
    s.wheel = {0.0f, 0.0f};

    // Scripted events due now go after whatever is already waiting, in the order they were scheduled.
    // One pass, however many fall due together: the rest close up behind.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < s.scheduled.size(); ++i) {
        // With dues 5, 7, 5 at step 5, the first and third events are queued and the second moves
        // to slot 0, leaving kept at 1. The index test avoids moving an entry onto itself.
        if (s.scheduled[i].due <= s.step)
            s.queue.push_back(std::move(s.scheduled[i].event));
        else if (kept++ != i)
            s.scheduled[kept - 1] = std::move(s.scheduled[i]);
    }
    s.scheduled.erase(s.scheduled.begin() + static_cast<std::ptrdiff_t>(kept), s.scheduled.end());
    // Input, and a finger or button held down, keep every frame drawn.
    if (!s.queue.empty() || !s.touches.empty()) Time::MarkBusy();
    while (!s.queue.empty()) {
        // Stopping at the first refusal keeps the order of events. For a tap queued as down and
        // up, the down applies now and the up stays at the front for the next step.
        if (!Apply(s.queue.front())) break;
        s.queue.pop_front();
    }

    for (auto& t : s.touches) {
        // Began, Ended and Canceled were set by Apply and must stay. The others compare whole
        // steps, so a finger that moves and returns within one step is Stationary.
        if (!t.beganNow && !t.endedNow)
            t.touch.phase = t.touch.position != t.previous ? TouchPhase::Moved : TouchPhase::Stationary;
        t.touch.deltaPosition = t.beganNow ? glm::vec2(0.0f) : t.touch.position - t.previous;
        if (t.touch.phase != TouchPhase::Stationary) {
            t.touch.deltaTime = static_cast<float>(now - t.lastChange);
            t.lastChange = now;
        } else {
            // lastChange is left as it is, so the time keeps growing while the finger rests:
            // changed at 1.0 s, still at 1.1 s gives 0.1, and a move at 1.2 s gives 0.2 and starts
            // over.
            t.touch.deltaTime = static_cast<float>(now - t.lastChange);
        }
    }
}

// Touches that ended in this step are included.
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= static_cast<int>(t.size()))
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                                " is not below the touch count " + std::to_string(t.size()));
    return t[static_cast<size_t>(index)].touch;
}

bool Input::touchSupported() {
    return true;
}

// Becomes true with the first applied mouse move or button press; fingers do not set it, and Reset
// clears it.
bool Input::mousePresent() {
    return S().mouseSeen;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtons && S().held[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtons && S().down[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtons && S().up[static_cast<size_t>(button)];
}

glm::vec3 Input::mousePosition() {
    return {S().mouse, 0.0f};
}

glm::vec2 Input::mouseScrollDelta() {
    return S().wheel;
}

bool Input::GetKey(KeyCode key) {
    const int k = KeyIndex(key);
    return k >= 0 && S().keys[static_cast<size_t>(k)];
}

bool Input::GetKeyDown(KeyCode key) {
    const int k = KeyIndex(key);
    return k >= 0 && S().keysDown[static_cast<size_t>(k)];
}

bool Input::GetKeyUp(KeyCode key) {
    const int k = KeyIndex(key);
    return k >= 0 && S().keysUp[static_cast<size_t>(k)];
}

// Counts mouse buttons as keys, including button 0 when a finger is holding it.
bool Input::anyKey() {
    return S().keys.any() || S().held[0] || S().held[1] || S().held[2];
}

bool Input::anyKeyDown() {
    return S().keysDown.any() || S().down[0] || S().down[1] || S().down[2];
}

void Input::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    ScheduleTouch(0, fingerId, phase, position);
}

void Input::ScheduleTouch(int frames, int fingerId, TouchPhase phase, glm::vec2 position) {
    RawEvent e;
    switch (phase) {
    case TouchPhase::Began:
        e.kind = Kind::TouchDown;
        break;
    case TouchPhase::Moved:
        e.kind = Kind::TouchMove;
        break;
    case TouchPhase::Stationary:
        return;
    case TouchPhase::Ended:
        e.kind = Kind::TouchUp;
        break;
    case TouchPhase::Canceled:
        e.kind = Kind::TouchCancel;
        break;
    }
    // The Injected origin keeps a scripted finger apart from a device finger with the same number.
    e.pointer = {PointerKey::Origin::Injected, 0, fingerId};
    e.position = position;
    Queue(frames, e);
}

// Events scheduled with zero frames go directly to the queue and are not counted here.
int Input::scheduledCount() {
    return static_cast<int>(S().scheduled.size());
}

void Input::InjectMouseMove(glm::vec2 position) {
    RawEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    Queue(0, e);
}

void Input::InjectMouseButton(int button, bool down, glm::vec2 position) {
    RawEvent e;
    e.kind = down ? Kind::MouseDown : Kind::MouseUp;
    e.button = button;
    e.position = position;
    Queue(0, e);
}

void Input::InjectMouseWheel(glm::vec2 delta) {
    RawEvent e;
    e.kind = Kind::Wheel;
    e.position = delta;
    Queue(0, e);
}

void Input::InjectKey(KeyCode key, bool down) {
    RawEvent e;
    e.kind = down ? Kind::KeyDown : Kind::KeyUp;
    e.key = key;
    Queue(0, e);
}

void Input::Reset() {
    State& s = S();
    auto installed = s.installed;
    Application* app = s.app;
    // Assigning only the InputData part leaves deviceEventsAttached alone, since the event pump
    // still has the listener. installed and app are put back so that Install still recognises its
    // hook.
    static_cast<input_detail::InputData&>(s) = input_detail::InputData{};
    s.installed = installed;
    s.app = app;
}

void Input::Install(Application& app) {
    State& s = S();
    // The address alone is not enough: a new application may be created where a destroyed one was,
    // and then only the expired token tells them apart.
    if (!s.installed.expired() && s.app == &app) return;
    // The token lives inside the hook: once the application (and its hooks) is
    // gone, the weak handle expires and the next application installs afresh.
    auto token = std::make_shared<int>(0);
    Reset();
    s.installed = token;
    s.app = &app;
    app.AddHook(
        Application::Phase::Input, [token] { Input::NewFrame(); }, Application::HookPlace::InputStep);
    input_detail::AttachDeviceEvents();
}

} // namespace engine
