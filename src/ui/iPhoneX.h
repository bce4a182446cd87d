#pragma once
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

// Decorations drawn around a notch. No screen here has one, so the object
// switches itself off whenever it becomes active.
class iPhoneX : public engine::Copyable<iPhoneX> {
  public:
    engine::Ref<engine::ui::Image> top;
    engine::Ref<engine::ui::Image> bottom;

  protected:
    void OnEnable() override;
};
