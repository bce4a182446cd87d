#pragma once
#include "ui/MonoFrame.h"

// A frame of the game's win state; nothing shows it (the win popup is WinPopup).
class WinUI : public engine::Copyable<WinUI, MonoFrame> {};
