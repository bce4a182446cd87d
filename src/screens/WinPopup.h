#pragma once
#include "ui/MonoFrame.h"

// The current theme is complete: going on opens the next theme's board behind a screen wipe.
class WinPopup : public engine::Copyable<WinPopup, MonoFrame> {
  public:
    // Opens the next theme (once per popup) and closes.
    void Go();

  protected:
    void Start() override;
};
