#pragma once
#include <cstdint>

// Tells tablets from phones by the device's natural orientation: a device
// whose screen is landscape when not rotated is taken as a tablet.
class AndroidDeviceUtils {
  public:
    // The platform's configuration orientations.
    static constexpr int32_t ORIENTATION_UNDEFINED = 0;
    static constexpr int32_t ORIENTATION_PORTRAIT = 1;
    static constexpr int32_t ORIENTATION_LANDSCAPE = 2;
    // The platform's display rotations.
    static constexpr int32_t ROTATION_0 = 0;
    static constexpr int32_t ROTATION_90 = 1;
    static constexpr int32_t ROTATION_180 = 2;
    static constexpr int32_t ROTATION_270 = 3;
    // Results.
    static constexpr int32_t PORTRAIT = 0;
    static constexpr int32_t PORTRAIT_UPSIDEDOWN = 1;
    static constexpr int32_t LANDSCAPE = 2;
    static constexpr int32_t LANDSCAPE_LEFT = 3;

    // PORTRAIT or LANDSCAPE, from the display's rotation and configuration.
    static int GetDeviceDefaultOrientation();
    static bool IsTablet() { return GetDeviceDefaultOrientation() == LANDSCAPE; }
    // The natural orientation of a device showing `orientation` at `rotation`.
    static int DefaultOrientation(int rotation, int orientation);
};
