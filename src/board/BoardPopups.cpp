#include "board/BoardPopups.h"

#include <any>
#include <optional>

#include "platform/core/Log.h"
#include "ui/StackUI.h"

// The popups belong to the game screens. Each is opened here as soon as its
// type is part of the build; until then the request is only logged.
#if __has_include("screens/YesNoPopup.h")
#include "screens/YesNoPopup.h"
#define BOARD_HAS_YES_NO_POPUP 1
#endif
#if __has_include("screens/WinPopup.h")
#include "screens/WinPopup.h"
#define BOARD_HAS_WIN_POPUP 1
#endif
#if __has_include("screens/NewCharacterPopup.h")
#include "screens/NewCharacterPopup.h"
#define BOARD_HAS_NEW_CHARACTER_POPUP 1
#endif
#if __has_include("screens/TutorialPopup.h")
#include "screens/TutorialPopup.h"
#define BOARD_HAS_TUTORIAL_POPUP 1
#endif
#if __has_include("screens/WorldMapPopup.h")
#include "screens/WorldMapPopup.h"
#define BOARD_HAS_WORLD_MAP_POPUP 1
#endif

namespace {

std::function<void(const std::string&)>& Observer() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

void Report(const std::string& typeName) {
    if (auto& o = Observer()) o(typeName);
}

void Unavailable(const std::string& typeName) {
    engine::Log::Info(typeName + " is not available in this build");
}

[[maybe_unused]] StackUI* Stack() {
    StackUI* stack = StackUI::Instance();
    if (!stack) engine::Log::Error("StackUI not found");
    return stack;
}

template <class T> [[maybe_unused]] void Show(bool dismissCurrent, bool pauseCurrent) {
    if (StackUI* stack = Stack()) stack->Show<T>(std::any{}, dismissCurrent, pauseCurrent);
}

// "OK" as the only button, no second caption, the title, no actions.
template <class P> [[maybe_unused]] void FillPresidentMax(P* popup) {
    if constexpr (requires { popup->SetContent("OK", std::nullopt, "President Max!", nullptr, nullptr); })
        popup->SetContent("OK", std::nullopt, "President Max!", nullptr, nullptr);
    else
        popup->SetContent("OK", nullptr, "President Max!", nullptr, nullptr);
}

} // namespace

void BoardPopups::SetObserver(std::function<void(const std::string&)> observer) {
    Observer() = std::move(observer);
}

void BoardPopups::ShowPresidentMax() {
    Report("YesNoPopup");
#ifdef BOARD_HAS_YES_NO_POPUP
    if (StackUI* stack = Stack()) {
        YesNoPopup* popup = nullptr;
        stack->Show<YesNoPopup>(popup, std::any{}, false, false);
        if (popup) FillPresidentMax(popup);
    }
#else
    Unavailable("YesNoPopup");
#endif
}

void BoardPopups::ShowWin() {
    Report("WinPopup");
#ifdef BOARD_HAS_WIN_POPUP
    Show<WinPopup>(false, true);
#else
    Unavailable("WinPopup");
#endif
}

void BoardPopups::ShowNewCharacter() {
    Report("NewCharacterPopup");
#ifdef BOARD_HAS_NEW_CHARACTER_POPUP
    Show<NewCharacterPopup>(false, true);
#else
    Unavailable("NewCharacterPopup");
#endif
}

void BoardPopups::ShowFirstStart() {
    Report("TutorialPopup");
#ifdef BOARD_HAS_TUTORIAL_POPUP
    Show<TutorialPopup>(false, true);
#else
    Unavailable("TutorialPopup");
#endif
    Report("WorldMapPopup");
#ifdef BOARD_HAS_WORLD_MAP_POPUP
    Show<WorldMapPopup>(false, true);
#else
    Unavailable("WorldMapPopup");
#endif
}
