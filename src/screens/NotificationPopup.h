#pragma once
#include <any>
#include <string>

#include "platform/core/Object.h"
#include "ui/MonoFrame.h"

namespace engine::ui {
class Text;
}
class RippleButton;

// A heading, a message and a button that closes it.
class NotificationPopup : public engine::Copyable<NotificationPopup, MonoFrame> {
  public:
    NotificationPopup() = default;
    NotificationPopup(const NotificationPopup&) = default;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> status;
    engine::Ref<RippleButton> confirmButton;

    void UpdateUI(const std::string& title, const std::string& status);

    // Binds the confirm button to the animated close, then shows.
    void Show(const std::any& data) override;
    // Unbinds the confirm button, then dismisses.
    void Dismiss() override;
    void OnCloseButtonClicked() override;
};
