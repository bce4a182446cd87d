#pragma once
#include <glm/vec3.hpp>

namespace engine::ui {
class RectTransform;
}

// One corner of a rectangle in its own local space. Main thread only: the
// corners are read into one shared scratch array.
class RectransformExtensions {
  public:
    RectransformExtensions() = delete;

    static glm::vec3 BottomLeftCorner(const engine::ui::RectTransform* tranform);
    static glm::vec3 TopLeftCorner(const engine::ui::RectTransform* tranform);
    static glm::vec3 TopRightCorner(const engine::ui::RectTransform* tranform);
    static glm::vec3 BottomRightCorner(const engine::ui::RectTransform* tranform);
};
