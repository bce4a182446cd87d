/*
 * Reads single corners of a rectangle: each method has the rectangle fill in all four and returns
 * the one at its fixed index, 0 to 3 clockwise from the bottom left. A null rectangle is not
 * checked for.
 */
#include "screens/RectransformExtensions.h"

#include "platform/ui/RectTransform.h"

// The engine reports local corners bottom-left, top-left, top-right, bottom-right.
glm::vec3 RectransformExtensions::BottomLeftCorner(const engine::ui::RectTransform* tranform) {
    // A local array, filled anew on each call, so the result follows the rectangle's current size.
    glm::vec3 corners[4];
    tranform->GetLocalCorners(corners);
    return corners[0];
}

glm::vec3 RectransformExtensions::TopLeftCorner(const engine::ui::RectTransform* tranform) {
    glm::vec3 corners[4];
    tranform->GetLocalCorners(corners);
    return corners[1];
}

glm::vec3 RectransformExtensions::TopRightCorner(const engine::ui::RectTransform* tranform) {
    glm::vec3 corners[4];
    tranform->GetLocalCorners(corners);
    return corners[2];
}

glm::vec3 RectransformExtensions::BottomRightCorner(const engine::ui::RectTransform* tranform) {
    glm::vec3 corners[4];
    tranform->GetLocalCorners(corners);
    return corners[3];
}
