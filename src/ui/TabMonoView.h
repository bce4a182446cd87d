#pragma once
#include "platform/core/Component.h"

// The content of a tab: shown when its tab opens, dismissed when another one does.
class TabMonoView : public engine::Behaviour {
  public:
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
    // Called on every tab when its manager becomes active, before one is opened.
    virtual void OnHide() = 0;

  protected:
    TabMonoView() = default;
    TabMonoView(const TabMonoView& other) = default;
};
