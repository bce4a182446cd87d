/*
 * Small constexpr value types for colours and rectangles. Operations return new values and leave
 * their operands alone, and nothing is clamped, so products and blends can leave the nominal
 * range.
 */
#pragma once
#include <cstdint>

namespace engine {

// A colour with straight alpha, each channel in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color RGBA8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // Takes 0xRRGGBB and ignores the top eight bits, so alpha comes only from the second argument:
    // 0xFF8000 gives r = 1, g = 128/255 (about 0.502), b = 0.
    static constexpr Color Hex(uint32_t rgb, float a = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    // A t outside [0, 1] extrapolates: from 0.2 to 0.6, t = 2 gives 1.0.
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// An axis-aligned rectangle: position of its minimum corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr float centerX() const { return x + width * 0.5f; }
    constexpr float centerY() const { return y + height * 0.5f; }
    // Both edges count as inside, so two rectangles sharing an edge both contain a point on it.
    constexpr bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
