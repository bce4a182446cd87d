#pragma once
#include <functional>
#include <utility>

namespace engine {

// What the game asks of the device's own platform, answered for a desktop.
//
// A desktop window does not rotate, so the device is taken to be a portrait
// one (natural orientation portrait) that the player may have turned: a window
// taller than wide is portrait at rotation 0, a wider one is landscape at
// rotation 90°. Whether it is a tablet follows from the window's proportions
// alone: a tablet when the short side is at least 70 % of the long side (3:4
// and 4:5 screens are tablets; 9:16 and narrower phones are not).
class DeviceBridge {
  public:
    enum class Orientation { Portrait, Landscape };
    // The values of the platform's display rotation and configuration orientation.
    static constexpr int ROTATION_0 = 0;
    static constexpr int ROTATION_90 = 1;
    static constexpr int ORIENTATION_PORTRAIT = 1;
    static constexpr int ORIENTATION_LANDSCAPE = 2;
    static constexpr float kTabletShortToLongSide = 0.7f;

    // Where the window size comes from (the screen, set at start-up); 1080 × 1920 until set.
    static void SetDisplaySizeSource(std::function<std::pair<int, int>()> source);
    static std::pair<int, int> displaySize();

    static Orientation NaturalOrientation() { return Orientation::Portrait; }
    static Orientation CurrentOrientation();
    static int DisplayRotation();
    static int ConfigurationOrientation();
    static bool IsTablet();
    static bool IsTabletSize(int width, int height);
};

} // namespace engine
