#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Runtime.h"

namespace engine {

class RenderDevice;

// The drawing surface as the game sees it. Screen positions everywhere in the
// engine are in pixels with the origin at the bottom-left corner and y up;
// the helpers below convert SDL's window positions (top-left origin, points).
class Screen {
  public:
    static int width() { return S().width; }
    static int height() { return S().height; }
    static float aspect() {
        return S().height > 0 ? static_cast<float>(S().width) / static_cast<float>(S().height) : 1.0f;
    }
    // Dots per inch of the display, 0 when unknown.
    static float dpi() { return S().dpi; }

    // Set by the render device when it opens or the window changes size (and by tests).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { S().dpi = dpi; }
    static void SetPointScale(glm::vec2 scale) { S().pointScale = scale; }
    static glm::vec2 pointScale() { return S().pointScale; }
    // Back to the 1080 × 1920 reference screen.
    static void Reset();

    // Asks the render device for a drawing surface of `width` × `height`
    // pixels (see RenderDevice::Resize); false when there is no device or it
    // cannot draw at that size.
    static bool SetResolution(int width, int height);
    // The device SetResolution asks: each device sets itself when it opens.
    static void SetDevice(RenderDevice* device) { S().device = device; }
    static RenderDevice* device() { return S().device; }

    // A mouse position in window points (top-left origin) as a screen position.
    static glm::vec2 FromWindowPoint(float x, float y);
    // A touch position in [0, 1] of the window (top-left origin) as a screen position.
    static glm::vec2 FromNormalizedPoint(float x, float y);

  private:
    static ScreenState& S() { return Runtime::Current().screen_; }
};

} // namespace engine
