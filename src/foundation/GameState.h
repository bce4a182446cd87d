/*
 * Numbers a game's states; a zero-initialised GameState is None.
 */
#pragma once
#include <cstdint>

enum class GameState : int32_t { None = 0, Playing = 1, Win = 2, Lose = 3 };
