/*
 * Runs a frame-by-frame slide of one transform to another as a command with a completion callback.
 */
#pragma once
#include <functional>

#include "foundation/Command.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class Transform;
}

// Slides `support` onto `squareView` at 10 units per second.
class MoveCharacterCommand : public Command {
  public:
    static constexpr float Speed = 10.0f;

    MoveCharacterCommand(engine::Transform* squareView, engine::Transform* support,
                         std::function<void()> onComplete);

    void Execute() override;

  private:
    engine::Routine IEMove(engine::Ref<engine::Transform> target, engine::Ref<engine::Transform> mover);

    // Both ends are handles, as either object may be destroyed during the slide; IEMove tests them
    // before each step.
    engine::Ref<engine::Transform> squareView;
    engine::Ref<engine::Transform> support;
    std::function<void()> onComplete;
};
