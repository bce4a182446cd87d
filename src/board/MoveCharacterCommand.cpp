/*
 * Moves one transform towards another, a step per frame, in a routine on the main-thread
 * dispatcher, then runs the callback and reports completion. Without a dispatcher nothing is
 * moved, but the callback still runs and the command completes.
 */
#include "board/MoveCharacterCommand.h"

#include <glm/geometric.hpp>

#include "board/CommandGuard.h"
#include "foundation/MainThreadDispatcher.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
// Points closer than this count as the same, as the engine's vector equality has it.
bool Same(const glm::vec3& a, const glm::vec3& b) {
    // The squared distance is compared with a squared limit, a distance of about 0.00001, which
    // saves the square root.
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 9.99999944e-11f;
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float distance = glm::length(d);
    // At speed 10 and a frame of 0.02 s the step is 0.2: from 1 away it leaves 0.8, from 0.15 away
    // it lands exactly on `to`.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + d / distance * maxStep;
}
} // namespace

MoveCharacterCommand::MoveCharacterCommand(engine::Transform* squareView, engine::Transform* support,
                                           std::function<void()> onComplete)
    : squareView(squareView), support(support), onComplete(std::move(onComplete)) {}

void MoveCharacterCommand::Execute() {
    if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance()) {
        dispatcher->StartRoutine(IEMove(squareView, support));
        return;
    }
    engine::Log::Error("MoveCharacterCommand: no MainThreadDispatcher in the scene");
    if (onComplete) onComplete();
    SetStatus(Status::complete);
}

engine::Routine MoveCharacterCommand::IEMove(engine::Ref<engine::Transform> target,
                                             engine::Ref<engine::Transform> mover) {
    SetStatus(Status::processing);
    CommandGuard guard(*this);
    // Either end gone: the move is over.
    while (target && mover && !Same(mover->position(), target->position())) {
        // The target's position is read again on each pass, so a moving target is followed.
        mover->SetPosition(
            MoveTowards(mover->position(), target->position(), Speed * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    if (onComplete) onComplete();
    SetStatus(Status::complete);
}
