/*
 * Turns the board's popup requests into frames on the StackUI. Each request is reported to the
 * observer before the stack is looked up, so the observer hears of it even when no stack exists
 * and nothing can be shown.
 */
#include "board/BoardPopups.h"

#include <any>
#include <optional>

#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/core/Log.h"
#include "screens/AwayPopup.h"
#include "screens/NewCharacterPopup.h"
#include "screens/PrivacyStatement.h"
#include "screens/TutorialPopup.h"
#include "screens/WinPopup.h"
#include "screens/WorldMapPopup.h"
#include "screens/YesNoPopup.h"
#include "ui/StackUI.h"

namespace {

struct PopupObserver {
    std::function<void(const std::string&)> observe;
};
// Returns a reference so that SetObserver can assign through it; the observer lives in the current
// game services.
std::function<void(const std::string&)>& Observer() {
    return GameServices::Current().Get<PopupObserver>().observe;
}

void Report(const std::string& typeName) {
    // An empty observer is skipped, since calling an empty std::function throws.
    if (auto& o = Observer()) o(typeName);
}

StackUI* Stack() {
    StackUI* stack = StackUI::Instance();
    if (!stack) engine::Log::Error("StackUI not found");
    return stack;
}

template <class T> void Show(bool dismissCurrent, bool pauseCurrent) {
    if (StackUI* stack = Stack()) stack->Show<T>(std::any{}, dismissCurrent, pauseCurrent);
}

} // namespace

void BoardPopups::SetObserver(std::function<void(const std::string&)> observer) {
    Observer() = std::move(observer);
}

void BoardPopups::ShowPresidentMax() {
    Report("YesNoPopup");
    if (StackUI* stack = Stack()) {
        YesNoPopup* popup = nullptr;
        stack->Show<YesNoPopup>(popup, std::any{}, false, false);
        // "OK" as the only button, no second caption, no actions.
        if (popup) popup->SetContent("OK", std::nullopt, "President Max!", nullptr, nullptr);
    }
}

void BoardPopups::ShowWin() {
    Report("WinPopup");
    Show<WinPopup>(false, true);
}

void BoardPopups::ShowNewCharacter() {
    Report("NewCharacterPopup");
    Show<NewCharacterPopup>(false, true);
}

void BoardPopups::ShowFirstStart() {
    Report("TutorialPopup");
    // The order matters: the tutorial goes on the stack first so that the world map lies over it.
    Show<TutorialPopup>(false, true);
    Report("WorldMapPopup");
    Show<WorldMapPopup>(false, true);
}

void BoardPopups::ShowAway() {
    Report("AwayPopup");
    Show<AwayPopup>(false, true);
}

bool BoardPopups::FreeForAway() {
    // Asks StackUI directly instead of through Stack(), which would log an error on each poll
    // while a routine waits for this to turn true.
    StackUI* stack = StackUI::Instance();
    if (!stack || !stack->GetFrames().empty()) return false;
    // The open check comes first, so the preferences are not read while closed. A consent never
    // stored reads as 0 and counts as not accepted.
    return IPlayerPrefs::IsOpen() && IPlayerPrefs::GetInt(PrivacyStatement::KEY, 0) == 1;
}
