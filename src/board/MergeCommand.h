#pragma once
#include <functional>

#include "foundation/Command.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class SquareView;

// The merge animation on the cell that receives the merge; its completion
// performs the merge on the record.
class MergeCommand : public Command {
  public:
    MergeCommand(SquareView* squareView, std::function<void()> onComplete);

    // Starts the animation at the next frame, on the main-thread dispatcher.
    void Execute() override;

  private:
    engine::Routine IEMove(engine::Ref<SquareView> target);

    engine::Ref<SquareView> squareView;
    std::function<void()> onComplete;
};
