/*
 * Shows a heading and message, and ties the confirm button to the close only between Show and
 * Dismiss, so that repeated showings do not pile up listeners.
 */
#include "screens/NotificationPopup.h"

#include "platform/ui/Text.h"
#include "ui/RippleButton.h"

void NotificationPopup::UpdateUI(const std::string& heading, const std::string& message) {
    if (title) title->SetText(heading);
    if (status) status->SetText(message);
}

void NotificationPopup::Show(const std::any& data) {
    // Bound through the base type, yet the call is virtual and reaches this class's override.
    if (confirmButton)
        confirmButton->onClick.AddListener(static_cast<MonoFrame*>(this), &MonoFrame::OnCloseButtonClicked);
    MonoFrame::Show(data);
}

void NotificationPopup::Dismiss() {
    // Clears every listener on the button, including ones added elsewhere.
    if (confirmButton) confirmButton->onClick.RemoveAllListeners();
    MonoFrame::Dismiss();
}

void NotificationPopup::OnCloseButtonClicked() {
    MonoFrame::OnCloseButtonClicked();
}
