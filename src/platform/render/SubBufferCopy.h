#pragma once

struct SDL_Window;

namespace engine {

// Shows a rectangle of an OpenGL window's back buffer in the window and
// leaves the back buffer as it is (GLX's MESA_copy_sub_buffer): after it the
// back buffer still holds the frame drawn, so the next frame needs drawing
// only where it differs. A swap, by contrast, leaves the back buffer's
// content undefined.
class SubBufferCopy {
  public:
    // The copy for `window`, drawn by the current OpenGL context; an empty
    // one (ok() false) where the window system offers none.
    static SubBufferCopy For(SDL_Window* window);

    bool ok() const { return copy_ != nullptr; }
    // x, y: the rectangle's bottom-left corner, in pixels from the window's bottom-left corner.
    // The rectangle must lie inside the back buffer: check the size first.
    void Show(int x, int y, int width, int height) const;
    // The window's size as its display server has it now (false when it cannot tell). A copy is
    // safe only while it is the size the frame was drawn at: the back buffer follows the window
    // when a frame begins, and a rectangle beyond it is an error that ends the program.
    bool WindowSize(int& width, int& height) const;

  private:
    using CopyFn = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    using QueryFn = void (*)(void* display, unsigned long drawable, int attribute, unsigned int* value);
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    CopyFn copy_ = nullptr;
    QueryFn query_ = nullptr;
};

} // namespace engine
