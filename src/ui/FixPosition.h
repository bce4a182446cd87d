#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

// Holds its object at a fixed world position, whatever its parents do.
class FixPosition : public engine::Copyable<FixPosition> {
  public:
    glm::vec3 position{0.0f};

  protected:
    void Update() override { transform()->SetPosition(position); }
};
