/*
 * Shows an error in a blocking desktop box, or hands it to an installed handler that takes the
 * box's place.
 */
#include "platform/render/MessageBox.h"

#include <SDL2/SDL_messagebox.h>

namespace engine {
namespace {
std::function<void(const std::string&, const std::string&)>& Handler() {
    static std::function<void(const std::string&, const std::string&)> handler;
    return handler;
}
} // namespace

bool ShowErrorBox(const std::string& title, const std::string& message) {
    if (Handler()) {
        Handler()(title, message);
        return true;
    }
    // SDL returns 0 on success, and a null parent window works before one exists.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

void SetErrorBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
    Handler() = std::move(handler);
}

} // namespace engine
