#pragma once
#include <string>

// How amounts (coins, prices, bonuses) are written on labels once they reach
// a thousand; below that all three write them alike ("999", "12.5").
enum class Notation {
    // A magnitude suffix: 1.5K, 2.25M, 3T, then aa, ab ... (the default).
    Letters = 0,
    // Three significant digits and a power of ten: 1.50e15.
    Scientific = 1,
    // Three significant digits and a power of ten that is a multiple of three: 15.0e15.
    Engineering = 2,
};
inline constexpr int kNotationCount = 3;

// The one formatter of amounts for every label. A non-finite amount reads
// "Infinity or NaN" in every notation.
std::string FormatAmount(double value, Notation notation);

// The name the settings show: "Letters", "Scientific", "Engineering".
const char* NotationName(Notation notation);
