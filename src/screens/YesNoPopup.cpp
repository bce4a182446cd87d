/*
 * Fills a confirm popup and runs the chosen button's action before closing, after which both
 * actions are dropped.
 */
#include "screens/YesNoPopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void YesNoPopup::SetContent(std::optional<std::string> yes, std::optional<std::string> no,
                            std::string message, Action onYes, Action onNo) {
    if (buttonYes) buttonYes->SetActive(yes.has_value());
    if (buttonNo) buttonNo->SetActive(no.has_value());
    actionYes = std::move(onYes);
    actionNo = std::move(onNo);
    if (title) title->SetText(std::move(message));
    if (yesText) yesText->SetText(yes.value_or(""));
}

void YesNoPopup::Yes() {
    // Taken first: the close clears it, and a second tap while closing runs nothing.
    Action action = actionYes;
    // The local copy keeps the function alive even if it closes this popup or sets new content
    // while running. Actions set on this same popup from inside it are lost, as the close below
    // clears them.
    if (action) action();
    OnCloseButtonClicked();
}

void YesNoPopup::No() {
    Action action = actionNo;
    if (action) action();
    OnCloseButtonClicked();
}

void YesNoPopup::Show(const std::any& data) {
    MonoFrame::Show(data);
}

void YesNoPopup::OnCloseButtonClicked() {
    MonoFrame::OnCloseButtonClicked();
    actionYes = nullptr;
    actionNo = nullptr;
}
