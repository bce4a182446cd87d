#pragma once
#include "content/GameOptions.h"

// How a run that played ends.
enum class GameExit {
    // Everything is torn down in order and RunGame returns (a run inside a
    // process that goes on: the tests).
    TearDown,
    // The program's own way out: once the game is saved and the store closed
    // (GameSession::FinishAndClose), the process ends there with the status
    // (engine::ExitNow), leaving its memory, threads, window and devices to the
    // system. A run that is refused, or cannot save, returns as with TearDown.
    // The browser page tears down.
    Quick,
};

// Runs the game as the options ask; returns the process exit code.
int RunGame(const GameOptions& options, GameExit exit = GameExit::TearDown);
