#pragma once
#include "platform/core/Object.h"
#include "ui/MonoFrame.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

// Announces the area the board has moved into (or the theme just opened) with its badge.
class NewAreaPopup : public engine::Copyable<NewAreaPopup, MonoFrame> {
  public:
    NewAreaPopup() = default;
    NewAreaPopup(const NewAreaPopup&) = default;

    // The area's badge, at its picture's size.
    engine::Ref<engine::ui::Image> logo;

  protected:
    void Start() override;
};
