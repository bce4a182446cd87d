/*
 * Checks that an address is http or https, then passes it to the first taker: the installed
 * handler, the log when headless, or the system through SDL. True means it was handed over, not
 * that a page loaded.
 */
#include "platform/render/Browser.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// Only `s` is lowered, so `prefix` must be lower case. The cast is needed because std::tolower is
// undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

} // namespace

bool Browser::IsWebAddress(const std::string& url) {
    const size_t scheme = StartsWithNoCase(url, "https://") ? 8 : StartsWithNoCase(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    // Control characters and spaces have no place in an address handed to another program.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || u == ' ';
    });
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error(fmt::format("Refusing to open \"{}\": not a web address", url));
        return false;
    }
    if (Handler()) {
        Handler()(url);
        return true;
    }
    if (const Application* app = Application::Current(); app && app->isHeadless) {
        Log::Info(fmt::format("Open URL {}", url));
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(fmt::format("Cannot open {}: {}", url, SDL_GetError()));
        return false;
    }
    return true;
}

// Replaces the previous handler; an empty function restores the default behaviour.
void Browser::SetHandler(std::function<void(const std::string&)> handler) {
    Handler() = std::move(handler);
}

} // namespace engine
