#pragma once

// Registers the templates of the progress popups under "<Type>/<Type>", where
// the frame stack loads them: LevelUpPopup, NewCharacterPopup, NewAreaPopup,
// WinPopup, YesNoPopup and NotificationPopup. Each is built on its first showing.
void RegisterPopupTemplates();

// The progress popups' buttons, by the names scripts and tests tap (listed in the
// README): collect (level up, earnings while away), continue (a new president or
// area), go (the win), yes and no (a question).
namespace content::taps {
inline constexpr const char* kCollectButton = "CollectButton";
inline constexpr const char* kContinueButton = "ContinueButton";
inline constexpr const char* kGoButton = "GoButton";
inline constexpr const char* kYesButton = "YesButton";
inline constexpr const char* kNoButton = "NoButton";
} // namespace content::taps
