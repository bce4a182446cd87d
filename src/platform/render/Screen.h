#pragma once
#include <glm/vec2.hpp>

namespace engine {

class RenderDevice;

// The drawing surface as the game sees it. Screen positions everywhere in the
// engine are in pixels with the origin at the bottom-left corner and y up;
// the helpers below convert SDL's window positions (top-left origin, points).
class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    // Dots per inch of the display, 0 when unknown.
    static float dpi() { return dpi_; }

    // Set by the render device when it opens or the window changes size (and by tests).
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { dpi_ = dpi; }
    static void SetPointScale(glm::vec2 scale) { pointScale_ = scale; }
    static glm::vec2 pointScale() { return pointScale_; }
    // Back to the 1080 × 1920 reference screen.
    static void Reset();

    // Asks the render device for a drawing surface of `width` × `height`
    // pixels (see RenderDevice::Resize); false when there is no device or it
    // cannot draw at that size.
    static bool SetResolution(int width, int height);
    // The device SetResolution asks: each device sets itself when it opens.
    static void SetDevice(RenderDevice* device) { device_ = device; }
    static RenderDevice* device() { return device_; }

    // A mouse position in window points (top-left origin) as a screen position.
    static glm::vec2 FromWindowPoint(float x, float y);
    // A touch position in [0, 1] of the window (top-left origin) as a screen position.
    static glm::vec2 FromNormalizedPoint(float x, float y);

  private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 0.0f;
    static inline glm::vec2 pointScale_{1.0f, 1.0f};
    static inline RenderDevice* device_ = nullptr;
};

} // namespace engine
