/*
 * Splits the main camera's view into equal cells and returns the points where the inner grid lines
 * cross.
 */
#include "board/Grid.h"

#include "foundation/Constants.h"
#include "platform/render/Camera.h"

std::vector<glm::vec3> Grid::GetPointsToScreen(int row, int colume) {
    std::vector<glm::vec3> points;
    if (row <= 1 || colume <= 1) return points;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return points;
    const float size = camera->orthographicSize();
    const float aspect = camera->aspect();
    const glm::vec3 bottomLeft = Constants::BottomLeft();
    // With size 5, aspect 1.5, 2 rows and 3 columns, a cell is 5 × 5, giving two points at x
    // offsets 5 and 10, y offset 5.
    const float cellW = 2.0f * size * aspect / static_cast<float>(colume);
    const float cellH = 2.0f * size / static_cast<float>(row);
    for (int j = 1; j < row; ++j)
        for (int i = 1; i < colume; ++i)
            points.push_back({bottomLeft.x + cellW * static_cast<float>(i),
                              bottomLeft.y + cellH * static_cast<float>(j), 0.0f});
    return points;
}
