#pragma once
#include "foundation/GameServices.h"
#include "foundation/Manager.h"
#include "platform/core/Object.h"

// The interface's place among the managers; it has no behaviour of its own.
class UIManager : public engine::Copyable<UIManager, Manager> {
  public:
    // The game manager's UIManager, cached; null when the game has none.
    static UIManager* Instance();

  private:
    static engine::Ref<UIManager>& instance() { return GameServices::Current().InstanceOf<UIManager>(); }
};
