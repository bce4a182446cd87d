#pragma once
#include "platform/core/Component.h"

// Lays the world out again when the screen changes size while the game runs
// (a desktop window pulled to another shape): the main camera's controller
// sizes the view for the new proportions and the backgrounds stretch over it.
// The camera controller itself runs only at start and on request; the canvas
// follows on its own.
class ScreenFollower : public engine::Copyable<ScreenFollower> {
  public:
    // Sizes the main camera's view for the current screen through its
    // controller and, with `refillBackgrounds`, stretches the switched-on
    // backgrounds over the new view.
    static void FitWorld(bool refillBackgrounds);

  protected:
    void Start() override;
    void Update() override;

  private:
    int width_ = 0;
    int height_ = 0;
};
