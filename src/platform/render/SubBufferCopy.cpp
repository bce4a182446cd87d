/*
 * Finds GLX's partial back buffer copy at run time and calls it through stored pointers. For fills
 * the display, drawable and functions only after each check has passed; any early return hands
 * back an object whose ok() is false. Callers check WindowSize before Show.
 */
#include "platform/render/SubBufferCopy.h"

#include <SDL2/SDL.h>

#if !defined(__EMSCRIPTEN__)
#include <SDL2/SDL_syswm.h>
#endif

#include <cstring>

namespace engine {

SubBufferCopy SubBufferCopy::For(SDL_Window* window) {
    SubBufferCopy c;
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!window || !SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
        return c;
    // Only on a GLX context (not EGL on X11): the renderer's context is the current one.
    using CurrentContextFn = void* (*)();
    using ExtensionsFn = const char* (*)(Display*, int);
    const auto current = reinterpret_cast<CurrentContextFn>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto extensions = reinterpret_cast<ExtensionsFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    // Without a current GLX context the functions cannot be used on this window, even when their
    // addresses were found.
    if (!current || !extensions || !current()) return c;
    const char* list = extensions(wm.info.x11.display, DefaultScreen(wm.info.x11.display));
    // A whole word of the list, not a prefix of a longer name.
    const char* name = "GLX_MESA_copy_sub_buffer";
    bool found = false;
    // Extension names are separated by spaces. A match counts only between the list's start or a
    // space and a space or the end; otherwise the search goes on after it.
    for (const char* p = list; p && (p = std::strstr(p, name)) != nullptr; p += std::strlen(name)) {
        const char end = p[std::strlen(name)];
        if ((p == list || p[-1] == ' ') && (end == ' ' || end == '\0')) {
            found = true;
            break;
        }
    }
    if (!found) return c;
    c.query_ = reinterpret_cast<QueryFn>(SDL_GL_GetProcAddress("glXQueryDrawable"));
    // The size query is required before the copy is looked up, so ok() being true means WindowSize
    // has its function too.
    if (!c.query_) return c;
    c.copy_ = reinterpret_cast<CopyFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    c.display_ = wm.info.x11.display;
    c.drawable_ = wm.info.x11.window;
#else
    (void)window;
#endif
    return c;
}

bool SubBufferCopy::WindowSize(int& width, int& height) const {
    if (!query_) return false;
    constexpr int kWidth = 0x801D, kHeight = 0x801E; // GLX_WIDTH, GLX_HEIGHT
    // Starting from zero makes a query that writes nothing end in false.
    unsigned int w = 0, h = 0;
    query_(display_, drawable_, kWidth, &w);
    query_(display_, drawable_, kHeight, &h);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return w > 0 && h > 0;
}

void SubBufferCopy::Show(int x, int y, int width, int height) const {
    if (copy_ && width > 0 && height > 0) copy_(display_, drawable_, x, y, width, height);
}

} // namespace engine
