#pragma once
#include "platform/core/Component.h"

// Escape on a keyboard and the system Back key of a phone close the topmost
// popup exactly as its close button does: the button is pressed, with its
// sound. A popup without a close button on show (the consent panel, the
// tutorial while its demonstration runs, the win popup) keeps the key from
// doing anything; so does the bare board.
class BackKey : public engine::Copyable<BackKey> {
  public:
    // Does what the key does now; true when a close button was pressed.
    static bool Press();

    void Update() override;
};
