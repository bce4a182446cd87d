#pragma once
// Whether a text's outline lies under its fill: the share of the fill's
// pixels with no outline under them, rendered apart from one style. A stray
// pixel where the font's stroke rounds differently counts; a line of the
// outline laid out apart from the fill's shows as a large share.
#include <string>

#include "platform/render/Text.h"
#include "platform/render/Texture.h"

namespace text_test {

inline double FillOutsideOutline(const std::string& text, engine::TextStyle style) {
    style.shadow = {0, 0};
    engine::TextStyle fillOnly = style, outlineOnly = style;
    fillOnly.outlineColor = fillOnly.outlineColor.WithAlpha(0.0f);
    outlineOnly.fill = outlineOnly.fill.WithAlpha(0.0f);
    const auto fill = engine::RenderText(text, fillOnly);
    const auto outline = engine::RenderText(text, outlineOnly);
    if (!fill || !outline) return 1.0;
    const engine::Image& f = fill->image();
    const engine::Image& o = outline->image();
    if (f.width != o.width || f.height != o.height) return 1.0;
    int covered = 0, outside = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.pixel(x, y)[3] >= 128) {
                ++covered;
                if (o.pixel(x, y)[3] == 0) ++outside;
            }
    return covered > 0 ? static_cast<double>(outside) / covered : 1.0;
}

} // namespace text_test
