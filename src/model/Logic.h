#pragma once
#include "foundation/SecuredDouble.h"

// The economy formulas: a level in, a price, interval, income or reward out.
// Pure functions; money is SecuredDouble, the experience threshold and the
// spawn interval are single-precision.
class Logic {
  public:
    Logic() = delete;

    // Experience needed to leave player level `level`: 5 * 2^level.
    static float ExpMax(int level);
    // Seconds between two spawns at time level `level`: 4 * 0.99^level, never clamped.
    static float GetTime(int level);
    // Price of the next time upgrade: 30000 * 3^level.
    static SecuredDouble GetCostTime(int level);
    // Price of the next character upgrade: 25000 * 3.7^level.
    static SecuredDouble GetCostCharacter(int level);
    // Price of the next income upgrade: 55000 * 3.5^level.
    static SecuredDouble GetCostIncome(int level);
    // Coins per income tick of one piece of level `level`: 7 * 3^level, to the nearest integer.
    static SecuredDouble GetCharacterBonus(int level);
    // Income multiplier: 1.1^level.
    static SecuredDouble GetRatioIncome(int level);
    // Coin reward of a level-up (the popup passes the new level minus 1): 25000 * 3.6^level.
    static SecuredDouble GetLevelUpBonus(int level);
};
