#pragma once
#include <any>

#include "foundation/EventKey.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

namespace engine::ui {
class Image;
}

// A fill bar driven by one event of the bus, whose payload is the fill amount
// (a single-precision number). The key is chosen where the bar is placed.
class ShowProcess : public engine::Copyable<ShowProcess> {
  public:
    ShowProcess() = default;
    ShowProcess(const ShowProcess&) = default;

    EventKey eventDispatcher = EventKey::DO_EMPTY;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // Throws std::bad_any_cast for a payload that is not a float: the key was set up wrongly.
    void Handle(const std::any& data);

    engine::Transient<engine::Ref<engine::ui::Image>> process;
    engine::Transient<bool> subscribed;
};
