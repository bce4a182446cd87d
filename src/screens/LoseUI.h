#pragma once
#include "ui/MonoFrame.h"

// A frame of the game's lose state; nothing shows it.
class LoseUI : public engine::Copyable<LoseUI, MonoFrame> {};
