// The keys the engine follows, by SDL's key codes and names.
#include <SDL2/SDL_keyboard.h>

#include <string>

#include "platform/input/InputEvents.h"

namespace engine {
namespace input_detail {

// Maps an SDL key code to the engine's KeyCode, or to None when there is no counterpart. The three
// runs go by offset and the rest go through the switch.
KeyCode KeyFromSdl(int32_t k) {
    // SDL's letter codes are the consecutive lowercase ASCII values, so KeyCode's A to Z must be
    // consecutive and in the same order: SDLK_c is 2 past SDLK_a and gives A + 2.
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
    // Both Enter keys give Return, so callers can't tell the keypad's from the main one.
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

} // namespace input_detail

KeyCode KeyFromName(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    // SDL needs a terminated C string, which a string_view doesn't promise, hence the copy.
    const std::string copy(name);
    const SDL_Keycode k = SDL_GetKeyFromName(copy.c_str());
    // None has two causes here: SDL doesn't know the name, or it does but KeyFromSdl has no case
    // for the key, as with F13.
    return k == SDLK_UNKNOWN ? KeyCode::None : input_detail::KeyFromSdl(k);
}

} // namespace engine
