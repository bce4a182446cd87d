#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace content::art {

// A drawing colour, straight alpha, channels in [0, 1]. Kept separate from the
// engine's colour so the picture code stays self-contained and uses doubles as
// cairo does.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Rgba Hex(uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }
    // "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
    static std::optional<Rgba> Parse(std::string_view text);

    constexpr Rgba WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Rgba&) const = default;

    Rgba Mix(const Rgba& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba Darker(double t) const { return Mix(Rgba{0, 0, 0, a}, t); }
    Rgba Lighter(double t) const { return Mix(Rgba{1, 1, 1, a}, t); }
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }

    // Hue in [0, 360), saturation and lightness in [0, 1].
    void ToHsl(double& h, double& s, double& l) const;
    static Rgba FromHsl(double h, double s, double l, double alpha = 1.0);
    Rgba ShiftHue(double degrees) const;
    Rgba Saturate(double factor) const;
    // A shaded tone: darker and slightly more saturated, as a painter would mix it,
    // instead of a flat black blend that makes colours muddy.
    Rgba Shade(double t) const;
};

// The soft outline of every cartoon shape: dark navy, drawn at 60 % opacity.
inline constexpr Rgba kInk = Rgba::Hex(0x1B2350);
inline constexpr double kInkAlpha = 0.6;

} // namespace content::art
