#pragma once

#include "platform/core/Image.h"

struct SDL_Window;

// What an X11 window shows now, as its X server has it (rows top to bottom,
// opaque): what a frame put on the screen, not what the renderer holds.
// Empty where the window is not on X11 or its pixels cannot be read.
engine::Image ReadShownPixels(SDL_Window* window, int width, int height);
