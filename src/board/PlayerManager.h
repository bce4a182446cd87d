#pragma once
#include "foundation/GameServices.h"
#include "foundation/Manager.h"
#include "platform/core/Object.h"

// A manager slot without behaviour of its own.
class PlayerManager : public engine::Copyable<PlayerManager, Manager> {
  public:
    // The game manager's PlayerManager, cached; null when there is none.
    static PlayerManager* Instance();

  private:
    static engine::Ref<PlayerManager>& instance() { return GameServices::Current().InstanceOf<PlayerManager>(); }
};
