/*
 * Numbers an object's children into rows and columns and sets their world positions around the
 * origin.
 */
#include "board/PGrid.h"

#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"

void PGrid::SortColumn(int column, bool flipY, float offsetX, float offsetY) {
    flipY_ = flipY;
    engine::Transform* t = transform();
    const int n = t->childCount();
    if (column <= 0) return;
    const int q = n / column;
    const int rem = n % column;
    row_ = rem != 0 ? q + 1 : q;
    column_ = column;

    // Equals (column - 1) * (1 + offsetX) / 2, half the distance between the outer cell centres: 3
    // columns with offset 0.5 give 1.5, so the centres fall at -1.5, 0 and 1.5.
    const float cx = static_cast<float>(column) * 0.5f - (offsetX * 0.5f + 0.5f) +
                     static_cast<float>(column) * offsetX * 0.5f;
    const float cy =
        static_cast<float>(row_) * 0.5f - (offsetY * 0.5f + 0.5f) + static_cast<float>(row_) * offsetY * 0.5f;
    const float s = Flip();
    for (int i = 0; i < n; ++i) {
        engine::Transform* child = t->GetChild(i);
        const int r = i / column;
        const int c = i % column;
        const glm::vec3 p(static_cast<float>(c) * offsetX, static_cast<float>(r) * offsetY, 0.0f);
        glm::vec3 a;
        // With five children in 3 columns, q is 1 and rem is 2, so children 3 and 4 form the
        // partial row, shifted by 0.5.
        if (i < q * column)
            a = glm::vec3(static_cast<float>(c), s * static_cast<float>(r), 0.0f);
        else
            a = glm::vec3(static_cast<float>(column - rem) * 0.5f + static_cast<float>(c),
                          s * static_cast<float>(r), 0.0f);
        const glm::vec3 b(cx, s * cy, 0.0f);
        child->SetPosition(a - b + p);
    }
}
