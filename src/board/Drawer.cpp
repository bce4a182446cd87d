/*
 * Samples closed curves at equal angle steps. Ellipse and SuperEllipse return one point more than
 * the count asked for, the last meeting the first up to rounding, and an empty list for a count of
 * zero or less.
 */
#include "board/Drawer.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

std::vector<glm::vec3> Drawer::Circle(float radius, glm::vec3 center) {
    std::vector<glm::vec3> pts;
    pts.reserve(360);
    float angle = 0.0f;
    for (int i = 0; i < 360; ++i) {
        // Advanced before use, so the points run from about 0.0174 to 6.28 radians and the first
        // is not repeated at the end.
        angle += 0.017444445f;
        pts.emplace_back(std::cos(angle) * radius + center.x, center.y, std::sin(angle) * radius + center.z);
    }
    return pts;
}

std::vector<glm::vec3> Drawer::Ellipse(float a, float b, float h, float k, float theta, int resolution) {
    std::vector<glm::vec3> pts;
    if (resolution <= 0) return pts;
    const glm::quat q = glm::angleAxis(glm::radians(theta), glm::vec3(0, 1, 0));
    for (int i = 0; i <= resolution; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(resolution) * 2.0f * 3.14159265f;
        // Before the turn by theta, a lies along z and b along x: resolution 4 visits (x, z) = (0,
        // a), (b, 0), (0, -a), (-b, 0) and (0, a) again.
        const glm::vec3 p(std::sin(angle) * b, 0.0f, std::cos(angle) * a);
        pts.push_back(q * p + glm::vec3(h, 0.0f, k));
    }
    return pts;
}

std::vector<glm::vec3> Drawer::SuperEllipse(int numPts, float rx, float ry, float a, float b,
                                            glm::vec3 center) {
    std::vector<glm::vec3> pts;
    if (numPts <= 0) return pts;
    auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    for (int i = 0; i <= numPts; ++i) {
        const float angle = 2.0f * 3.14159265f / static_cast<float>(numPts) * static_cast<float>(i);
        const float co = std::cos(angle);
        const float si = std::sin(angle);
        // The power is taken of the absolute value because std::pow gives NaN for a negative base
        // with a fractional exponent; sign then restores the quadrant. Exponents of 1 give a plain
        // ellipse, 2 a diamond.
        pts.push_back(glm::vec3(sign(co) * a * std::pow(std::fabs(co), rx), 0.0f,
                                sign(si) * b * std::pow(std::fabs(si), ry)) +
                      center);
    }
    return pts;
}
