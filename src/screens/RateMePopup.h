#pragma once
#include "ui/MonoFrame.h"

// Asks the player to rate the game in the app store. Once the rate button
// has been used the game counts as rated and the prompt never comes back.
class RateMePopup : public engine::Copyable<RateMePopup, MonoFrame> {
  public:
    // Opens the game's store page, marks the game rated and closes the popup.
    void Rate();
};
