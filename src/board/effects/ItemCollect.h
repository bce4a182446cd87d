#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
} // namespace engine
class Collector;

// One icon of the coin flight.
class ItemCollect : public engine::Copyable<ItemCollect> {
  public:
    // Editor field.
    engine::Ref<engine::ui::Image> image;

    engine::Ref<::Collector> collector;
    std::shared_ptr<engine::Sprite> icon;
    glm::vec3 target{0.0f};

    // Shows `icon` (the collector's default when null) at its native size.
    void Initialize(::Collector* owner, std::shared_ptr<engine::Sprite> picture, const glm::vec3& goal);
    // Flies to the target at the collector's speed and reports the arrival.
    void Run();

  private:
    engine::Routine Fly();
};
