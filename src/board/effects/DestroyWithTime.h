#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// Destroys its own object `time` seconds of game time after it starts.
class DestroyWithTime : public engine::Copyable<DestroyWithTime> {
  public:
    // Editor field.
    float time = 2.0f;

  protected:
    void Start() override;

  private:
    engine::Routine DestroyLater();
};
