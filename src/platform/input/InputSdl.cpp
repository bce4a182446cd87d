// Mouse, touch and key events from SDL's queue, turned into the input step's events.
#include <SDL2/SDL.h>

#include <string>

#include "platform/input/InputEvents.h"
#include "platform/render/EventPump.h"
#include "platform/render/Screen.h"

namespace engine::input_detail {
namespace {

KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_MINUS:
        return KeyCode::Minus;
    case SDLK_EQUALS:
        return KeyCode::Equals;
    case SDLK_COMMA:
        return KeyCode::Comma;
    case SDLK_PERIOD:
        return KeyCode::Period;
    case SDLK_SLASH:
        return KeyCode::Slash;
    case SDLK_BACKQUOTE:
        return KeyCode::BackQuote;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_AC_BACK:
        return KeyCode::Back;
    default:
        return KeyCode::None;
    }
}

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
        r.pointer = {PointerKey::Origin::Device, static_cast<int64_t>(e.tfinger.touchId),
                     static_cast<int64_t>(e.tfinger.fingerId)};
        r.position = Screen::FromNormalizedPoint(e.tfinger.x, e.tfinger.y);
        break;
    case SDL_WINDOWEVENT:
        // Releases that happen while another window has the focus never reach us.
        if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
        r.kind = RawEvent::Kind::LetGoOfEverything;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) return;
        r.kind = e.type == SDL_KEYDOWN ? RawEvent::Kind::KeyDown : RawEvent::Kind::KeyUp;
        r.key = MapKey(e.key.keysym.sym);
        if (r.key == KeyCode::None) return;
        break;
    default:
        return;
    }
    Push(r);
}

} // namespace

} // namespace engine::input_detail

namespace engine {

KeyCode KeyFromName(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    const std::string copy(name);
    const SDL_Keycode k = SDL_GetKeyFromName(copy.c_str());
    return k == SDLK_UNKNOWN ? KeyCode::None : input_detail::MapKey(k);
}

} // namespace engine

namespace engine::input_detail {

void AttachDeviceEvents() {
    static bool attached = false;
    if (attached) return;
    attached = true;
    EventPump::Instance().AddListener(&OnEvent);
}

} // namespace engine::input_detail
