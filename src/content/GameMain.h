#pragma once
#include "content/GameOptions.h"

// Runs the game as the options ask; returns the process exit code.
int RunGame(const GameOptions& options);
