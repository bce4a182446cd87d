#pragma once
#include "platform/core/Component.h"

// Sizes the main camera from the screen's proportions so the board fits on
// tall phones: up to about 16:9 the view is 19.2 units tall, taller screens
// see more above and below the board.
class CameraController : public engine::Copyable<CameraController> {
  public:
    // Sets the main camera's orthographic size for the current screen size.
    void Resize();
    // The orthographic size for a screen of w × h pixels.
    static float SizeFor(int width, int height);

  protected:
    void Start() override { Resize(); }
};
