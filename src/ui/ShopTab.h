#pragma once
#include "platform/core/Color.h"
#include "platform/ui/Image.h"
#include "ui/Tab.h"

// A tab whose button picture is tinted while it is open and while it is not.
class ShopTab : public engine::Copyable<ShopTab, Tab> {
  public:
    engine::Ref<engine::ui::Image> tabButton;
    engine::Color activeColor = engine::Color::white();
    engine::Color disableColor = engine::Color::white();

    void Show() override;
    void Dismiss() override;
};
