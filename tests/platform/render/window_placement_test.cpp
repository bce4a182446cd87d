#include <gtest/gtest.h>

#include "platform/render/RenderDevice.h"

using engine::DisplayArea;
using engine::PlacementFits;
using engine::WindowPlacement;

TEST(WindowPlacementTest, FitsOnlyWhollyInsideOneDisplay) {
    // Two displays side by side; the second starts at x 1920 and is shorter.
    const std::vector<DisplayArea> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        WindowPlacement window;
        bool fits;
    };
    const Case cases[] = {
        {{100, 50, 540, 960}, true},    {{0, 0, 1920, 1080}, true},         // exactly a display
        {{2000, 10, 540, 960}, true},                                       // on the second display
        {{1700, 10, 540, 960}, false},                                      // across both
        {{2000, 100, 540, 960}, false},                                     // below the shorter one's bottom
        {{-20, 0, 540, 960}, false},                                        // partly off the left edge
        {{100, 50, 0, 960}, false},                                         // no size at all
        {{100, 50, 540, -960}, false},  {{2147483000, 0, 2000, 10}, false}, // far away, no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlacementFits(c.window, displays), c.fits)
            << c.window.x << "," << c.window.y << " " << c.window.width << "x" << c.window.height;
    }
    EXPECT_FALSE(PlacementFits({0, 0, 10, 10}, {}));
}
