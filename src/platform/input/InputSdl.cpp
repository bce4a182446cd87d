// Mouse, touch and key events from SDL's queue, turned into the input step's events.
#include <SDL2/SDL.h>

#include "platform/core/Runtime.h"
#include "platform/input/InputEvents.h"
#include "platform/input/InputState.h"
#include "platform/render/EventPump.h"
#include "platform/render/Screen.h"

namespace engine::input_detail {
namespace {

// SDL numbers the middle button before the right one, while Input has right as 1 and middle as 2,
// so subtracting one would swap them. Other buttons give -1, which OnEvent drops.
int MapButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// Translates one SDL event into at most one RawEvent and leaves the input state itself alone; each
// early return drops the event before it is queued.
void OnEvent(const SDL_Event& e) {
    RawEvent r;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        // SDL's mouse copy of a finger: the finger itself is handled as a touch.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        r.kind = RawEvent::Kind::MouseMove;
        r.position = Screen::FromWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return;
        r.kind = e.type == SDL_MOUSEBUTTONDOWN ? RawEvent::Kind::MouseDown : RawEvent::Kind::MouseUp;
        r.button = MapButton(e.button.button);
        if (r.button < 0) return;
        r.position = Screen::FromWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        // SDL negates the wheel values when the direction is flipped, and this turns them back: a
        // flipped y of -1 becomes 1.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        r.kind = RawEvent::Kind::Wheel;
        r.position = {static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip};
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // SDL's touch copy of the mouse: the mouse is handled as the mouse.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        r.kind = e.type == SDL_FINGERDOWN     ? RawEvent::Kind::TouchDown
                 : e.type == SDL_FINGERMOTION ? RawEvent::Kind::TouchMove
                                              : RawEvent::Kind::TouchUp;
        // Device and finger id together form the key, so equal finger ids on two touch devices
        // stay separate pointers.
        r.pointer = {PointerKey::Origin::Device, static_cast<int64_t>(e.tfinger.touchId),
                     static_cast<int64_t>(e.tfinger.fingerId)};
        // SDL gives finger positions as fractions of the window, not in window coordinates as for
        // the mouse, hence the different conversion.
        r.position = Screen::FromNormalizedPoint(e.tfinger.x, e.tfinger.y);
        break;
    case SDL_WINDOWEVENT:
        // Releases that happen while another window has the focus never reach us.
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
        r.kind = RawEvent::Kind::LetGoOfEverything;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped here, so a held key sends a single KeyDown.
        if (e.key.repeat) return;
        r.kind = e.type == SDL_KEYDOWN ? RawEvent::Kind::KeyDown : RawEvent::Kind::KeyUp;
        r.key = KeyFromSdl(e.key.keysym.sym);
        if (r.key == KeyCode::None) return;
        break;
    default:
        return;
    }
    Push(r);
}

} // namespace

void AttachDeviceEvents() {
    // The flag sits outside InputData, so it survives Input::Reset. Install may therefore call
    // this for each application without adding a second listener, which would queue every event
    // twice.
    bool& attached = RuntimeParts::input().deviceEventsAttached;
    if (attached) return;
    attached = true;
    EventPump::Instance().AddListener(&OnEvent);
}

} // namespace engine::input_detail
