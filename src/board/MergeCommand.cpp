#include "board/MergeCommand.h"

#include "board/CommandGuard.h"
#include "board/SquareView.h"
#include "foundation/MainThreadDispatcher.h"
#include "platform/core/Log.h"

#if __has_include("board/effects/EffectMerch.h")
#include "board/effects/EffectMerch.h"
#define BOARD_HAS_MERGE_EFFECT 1
#endif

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
#ifdef BOARD_HAS_MERGE_EFFECT
    if (target)
        if (EffectMerch* effect = EffectMerch::Instance()) co_await effect->Run(target.get());
#else
    if (target) {
        target->DoMerge();
        co_await engine::Seconds{0.3};
    }
#endif
    if (onComplete) onComplete();
    SetStatus(Status::complete);
}
