#pragma once
#include "ui/MonoFrame.h"

// A second settings frame with social and store buttons. Nothing opens it,
// and its buttons do nothing yet.
class SettingUI : public engine::Copyable<SettingUI, MonoFrame> {
  public:
    void OpenFacebook() {}
    void OpenTwitter() {}
    void MoreGame() {}
    void LeaderBoard() {}
    void Language() {}
    void Rate() {}
};
