#pragma once
#include <vector>

#include <glm/vec3.hpp>

// Grid points on screen.
class Grid {
  public:
    Grid() = delete;

    // The inner crossings of a row × colume grid of equal rectangles covering
    // the main camera's view, rows outer, columns inner; empty when either
    // count is 1 or less.
    static std::vector<glm::vec3> GetPointsToScreen(int row, int colume);
};
