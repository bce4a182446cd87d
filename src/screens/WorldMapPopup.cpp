/*
 * Chooses the map's form on each enable by whether a board is running, and decides at dismissal
 * whether it must open again. The close methods record whether the player closed it or a theme is
 * being entered, and Dismiss reads those flags.
 */
#include "screens/WorldMapPopup.h"

#include <any>

#include "board/Game.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/StackUI.h"

namespace {

bool BoardRunning() {
    Game* game = Game::Instance();
    return game && game->SubGame();
}

} // namespace

void WorldMapPopup::OnEnable() {
    MonoFrame::OnEnable();
    const bool firstStart = !BoardRunning();
    if (firstStartLine) firstStartLine->SetActive(firstStart);
    if (closeButton) closeButton->SetActive(!firstStart);
    if (entries) {
        glm::vec2 top = entries->offsetMax();
        // The inset moves only when the state changes, so repeated enables do not add up: with an
        // inset of 80, a top of -20 becomes -100, stays there, and returns to -20 once a board
        // runs.
        if (firstStart != insetApplied_) top.y += firstStart ? -firstStartInset : firstStartInset;
        insetApplied_ = firstStart;
        entries->SetOffsetMax(top);
    }
}

void WorldMapPopup::OnCloseButtonClicked() {
    if (closing() || dismissed()) return;
    closedByPlayer_ = !enteringTheme_;
    MonoFrame::OnCloseButtonClicked();
}

void WorldMapPopup::CloseForEntry() {
    // Set before the close, which derives closedByPlayer_ from it.
    enteringTheme_ = true;
    OnCloseButtonClicked();
}

void WorldMapPopup::Dismiss() {
    if (dismissed()) return;
    // Without a board behind it the player would be left with an empty
    // screen and no way to start: the map opens again.
    const bool reopen = closedByPlayer_ && !enteringTheme_ && !BoardRunning();
    StackUI* stack = reopen ? StackUI::Instance() : nullptr;
    MonoFrame::Dismiss();
    if (stack) stack->Show<WorldMapPopup>(std::any{}, false, true);
}
