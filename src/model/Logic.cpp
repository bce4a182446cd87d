/*
 * Computes prices, rewards and spawn pacing from a level; the SecuredDouble formulas share Grow,
 * so they differ just in base and factor.
 */
#include "model/Logic.h"

#include <cmath>

namespace {
// base * factor^level, each step wrapped as the scrambled type, unrounded.
SecuredDouble Grow(double base, double factor, int level) {
    const SecuredDouble b(base);
    const SecuredDouble power = SecuredDouble(factor).Pow(static_cast<double>(level));
    return SecuredDouble(b.Value() * power.Value());
}
} // namespace

float Logic::ExpMax(int level) {
    // ldexp shifts the exponent, keeping the power of two exact: level 3 gives 5 * 8 = 40.
    return 5.0f * std::ldexp(1.0f, level);
}

float Logic::GetTime(int level) {
    return 4.0f * powf(0.99f, static_cast<float>(level));
}

SecuredDouble Logic::GetCostTime(int level) {
    return Grow(30000.0, 3.0, level);
}
SecuredDouble Logic::GetCostCharacter(int level) {
    return Grow(25000.0, 3.7, level);
}
SecuredDouble Logic::GetCostIncome(int level) {
    return Grow(55000.0, 3.5, level);
}
SecuredDouble Logic::GetCharacterBonus(int level) {
    // Pow can leave a fraction, so the result is rounded: level 2 gives 63.
    return Grow(7.0, 3.0, level).Round();
}
SecuredDouble Logic::GetRatioIncome(int level) {
    return Grow(1.0, 1.1, level);
}
SecuredDouble Logic::GetLevelUpBonus(int level) {
    return Grow(25000.0, 3.6, level);
}
