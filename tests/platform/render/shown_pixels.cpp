/*
 * Copies what the X server shows in an SDL window into an opaque image, reading from the window
 * itself instead of from a renderer. Where the window is not an X11 one, or a library, function or
 * capture is unavailable, the image comes back empty.
 */
#include "shown_pixels.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

// In a file of its own: X11's headers define names (Screen, Window) that the engine uses too.
engine::Image ReadShownPixels(SDL_Window* window, int width, int height) {
    using engine::Image;
    Image img;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    // SDL checks this version before filling the structure, so it must be set before the call
    // below.
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return img;
    // Loaded at run time, so the program needs no link to libX11.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return img;
    using GetImageFn = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    using SyncFn = int (*)(Display*, int);
    const auto getImage = reinterpret_cast<GetImageFn>(SDL_LoadFunction(x11, "XGetImage"));
    const auto sync = reinterpret_cast<SyncFn>(SDL_LoadFunction(x11, "XSync"));
    if (getImage && sync) {
        // Waits until the server has handled the requests already sent, so that the capture
        // includes them.
        sync(wm.info.x11.display, 0);
        XImage* x = getImage(wm.info.x11.display, wm.info.x11.window, 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), ~0ul, ZPixmap);
        if (x) {
            // Moves a channel down to bit 0: with mask 0xff0000 the shift is 16, and pixel
            // 0x123456 gives 0x12.
            auto channel = [](unsigned long pixel, unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1)) mask >>= 1, ++shift;
                return static_cast<uint8_t>((pixel >> shift) & mask);
            };
            img = Image(width, height);
            for (int y = 0; y < img.height; ++y)
                for (int px = 0; px < img.width; ++px) {
                    const unsigned long p = x->f.get_pixel(x, px, y);
                    uint8_t* out = img.pixel(px, y);
                    out[0] = channel(p, x->red_mask);
                    out[1] = channel(p, x->green_mask);
                    out[2] = channel(p, x->blue_mask);
                    out[3] = 255;
                }
            x->f.destroy_image(x);
        }
    }
    SDL_UnloadObject(x11);
#else
    (void)window, (void)width, (void)height;
#endif
    return img;
}

