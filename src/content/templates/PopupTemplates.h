#pragma once

// Registers the templates of the progress popups under "<Type>/<Type>", where
// the frame stack loads them: LevelUpPopup, NewCharacterPopup, NewAreaPopup,
// WinPopup, YesNoPopup and NotificationPopup. Each is built on its first showing.
void RegisterPopupTemplates();
