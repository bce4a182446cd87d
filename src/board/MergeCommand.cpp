/*
 * Plays the merge effect on a cell and then runs the completion callback, or runs the callback at
 * once when no dispatcher is there to drive the effect.
 */
#include "board/MergeCommand.h"

#include "board/CommandGuard.h"
#include "board/SquareView.h"
#include "board/effects/EffectMerch.h"
#include "foundation/MainThreadDispatcher.h"
#include "platform/core/Log.h"

MergeCommand::MergeCommand(SquareView* squareView, std::function<void()> onComplete)
    : squareView(squareView), onComplete(std::move(onComplete)) {}

void MergeCommand::Execute() {
    if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance()) {
        dispatcher->StartRoutine(IEMove(squareView));
        return;
    }
    // Nothing can play the animation: merge at once rather than hold the queue.
    engine::Log::Error("MergeCommand: no MainThreadDispatcher in the scene");
    if (onComplete) onComplete();
    SetStatus(Status::complete);
}

engine::Routine MergeCommand::IEMove(engine::Ref<SquareView> target) {
    SetStatus(Status::processing);
    CommandGuard guard(*this);
    // A destroyed view or a missing effect skips the animation, yet the callback still runs.
    if (target)
        if (EffectMerch* effect = EffectMerch::Instance()) co_await effect->Run(target);
    // The callback goes first, so the merge is done before the status says complete.
    if (onComplete) onComplete();
    SetStatus(Status::complete);
}
