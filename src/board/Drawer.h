/*
 * Static helpers that each return a new list of points in order along the curve.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

// Outlines in the x–z plane.
class Drawer {
  public:
    static std::vector<glm::vec3> Circle(float radius, glm::vec3 center);
    // The centre is (h, 0, k); theta is in degrees about the y axis.
    static std::vector<glm::vec3> Ellipse(float a, float b, float h, float k, float theta, int resolution);
    // Here rx and ry are exponents that shape the curve, while a and b are its half-extents along
    // x and z.
    static std::vector<glm::vec3> SuperEllipse(int numPts, float rx, float ry, float a, float b,
                                               glm::vec3 center);
};
