/*
 * Moves one icon in a straight line to its target. Initialize must come first, as it sets the
 * collector, picture and target. Run then starts Fly, which takes one step per frame until the
 * icon is close enough and hands it to the collector for removal.
 */
#include "board/effects/ItemCollect.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "board/effects/Collector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace {
// In world units. It also keeps Fly from dividing by a zero distance.
constexpr float kArrived = 0.1f;
} // namespace

void ItemCollect::Initialize(::Collector* owner, std::shared_ptr<engine::Sprite> picture,
                             const glm::vec3& goal) {
    // Stored before the image check, so an item without an image can still fly and arrive.
    collector = owner;
    icon = std::move(picture);
    target = goal;
    if (!image) {
        // Once for the collector: its items are copies of one template.
        engine::Log::ErrorOnce(
            owner ? owner->GetInstanceID() : GetInstanceID(),
            fmt::format("The collected item {0} has no image: it flies unseen", gameObject()->name()));
        return;
    }
    image->SetSprite(icon ? icon : (owner ? owner->iconDefault : nullptr));
    image->SetNativeSize();
}

void ItemCollect::Run() {
    StartRoutine(Fly());
}

engine::Routine ItemCollect::Fly() {
    for (;;) {
        engine::Transform* t = transform();
        const glm::vec3 here = t->position();
        const glm::vec3 toTarget = target - here;
        const float distance = glm::length(toTarget);
        if (distance < kArrived) {
            if (collector)
                collector->Remove(this);
            else
                engine::Destroy(gameObject());
            co_return;
        }
        const float step = (collector ? collector->moveSpeed : 0.0f) * engine::Time::deltaTime();
        // A step that would overshoot lands on the target: at distance 0.5, a step of 0.8 stops
        // there and the next pass ends the flight.
        t->SetPosition(step >= distance ? target : here + toTarget / distance * step);
        co_await engine::NextFrame{};
    }
}
