/*
 * Parses colour texts and converts between RGB and hue, saturation and lightness. ShiftHue,
 * Saturate and Shade all go through ToHsl, change the parts and come back through FromHsl, which
 * wraps the hue and clamps the rest, so they can pass values outside the range. Alpha is carried
 * through unchanged.
 */
#include "content/art/ArtColor.h"

namespace content::art {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works out one channel for a hue given as a fraction of a turn. The callers stay within a third
// of [0, 1), so one wrap in either direction is enough.
double HueToRgb(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}
} // namespace

std::optional<Rgba> Rgba::Parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint32_t v[4] = {0, 0, 0, 255};
    // Each pass reads two digits after the '#': "#E0533D" gives 224, 83 and 61, and alpha keeps
    // its preset 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]);
        int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = static_cast<uint32_t>(hi * 16 + lo);
    }
    return Rgba{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

void Rgba::ToHsl(double& h, double& s, double& l) const {
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    // A grey has no hue, and going on would divide by a difference near zero.
    if (mx - mn < 1e-9) {
        h = 0;
        s = 0;
        return;
    }
    double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h *= 60;
}

Rgba Rgba::FromHsl(double h, double s, double l, double alpha) {
    // fmod keeps the sign, so -30 stays -30 and needs the added turn to become 330.
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360;
    s = std::clamp(s, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    if (s < 1e-9) return {l, l, l, alpha};
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    double hk = h / 360;
    return {HueToRgb(p, q, hk + 1.0 / 3), HueToRgb(p, q, hk), HueToRgb(p, q, hk - 1.0 / 3), alpha};
}

Rgba Rgba::ShiftHue(double degrees) const {
    double h, s, l;
    ToHsl(h, s, l);
    return FromHsl(h + degrees, s, l, a);
}

Rgba Rgba::Saturate(double factor) const {
    double h, s, l;
    ToHsl(h, s, l);
    return FromHsl(h, s * factor, l, a);
}

Rgba Rgba::Shade(double t) const {
    double h, s, l;
    ToHsl(h, s, l);
    // Shadows drift slightly toward blue-violet and keep their colour.
    double target = h < 60 || h > 300 ? h - 8 * t : h + 6 * t;
    // At t = 1 lightness falls to 55 % and saturation grows by a quarter.
    return FromHsl(target, std::min(1.0, s * (1 + 0.25 * t)), l * (1 - 0.45 * t), a);
}

} // namespace content::art
