#pragma once
#include <functional>
#include <string>

// The one place where the board opens popups of the game screens: the win
// popup and the "President Max!" message when two top-level pieces meet, the
// new-president popup after a merge, and the tutorial with the world map on a
// first start. Each request is also reported to the observer (tools, tests).
namespace BoardPopups {

// Two top-level pieces in the last theme: one "OK" button, title "President Max!".
void ShowPresidentMax();
// Two top-level pieces in any other theme.
void ShowWin();
// A merge reached a level no other piece on the board has.
void ShowNewCharacter();
// Nothing played yet: the tutorial, and the world map on top of it.
void ShowFirstStart();

// What the board earned while the game was not running, to collect.
void ShowAway();
// Nothing holds the screen that the earnings while away must wait behind: the
// consent panel (not yet accepted), the first start, another popup.
bool FreeForAway();

// Receives the frame type name of every request ("WinPopup", "YesNoPopup",
// "NewCharacterPopup", "TutorialPopup", "WorldMapPopup", "AwayPopup"); empty to stop.
void SetObserver(std::function<void(const std::string&)> observer);

} // namespace BoardPopups
