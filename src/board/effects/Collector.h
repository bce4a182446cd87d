#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/GameServices.h"
#include "platform/anim/Ease.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Sprite;
} // namespace engine
class ItemCollect;

// The coin flight: icons scatter from a point, then fly one by one to a
// target; each arrival is announced, and the last one too.
class Collector : public engine::Copyable<Collector> {
  public:
    // The cached collector, else the first one in the scene (cached); may be null.
    static Collector* Instance();

    // Called after each arrival, and after the last one of those in flight.
    std::function<void()> OnComplete;
    std::function<void()> OnStep;
    // Editor fields.
    int CountMax = 50;
    // Flight speed, units per second.
    float moveSpeed = 10.0f;
    // Shown by items created without an icon.
    std::shared_ptr<engine::Sprite> iconDefault;
    // Of the scatter.
    engine::Ease ease = engine::Ease::OutQuad;
    // One flying item: an ItemCollect on its root.
    engine::Ref<engine::GameObject> itemCollectPrefab;

    // `count` items (at most CountMax; none for 0 or less) at `begin`, each
    // scattered nearby over half a second to a second, then flying to `target`.
    void Create(const glm::vec3& begin, const glm::vec3& target, std::shared_ptr<engine::Sprite> icon,
                int count);
    // One item at `start`, aimed at `target` and listed, but not started. Null without an item template.
    ItemCollect* Create(const glm::vec3& start, const glm::vec3& target,
                        std::shared_ptr<engine::Sprite> icon);
    // An item arrived: it is unlisted and destroyed.
    void Remove(ItemCollect* itemCollect);

    // The items on their way.
    const std::vector<engine::Ref<ItemCollect>>& ItemCollects() const { return itemCollects; }

  private:
    static engine::Ref<Collector>& instance() { return GameServices::Current().InstanceOf<Collector>(); }
    std::vector<engine::Ref<ItemCollect>> itemCollects;
};
