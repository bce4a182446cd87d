#pragma once
#include "platform/core/BitCast.h"
#include <cstdint>
#include <vector>

#include "foundation/SecuredBits.h"
#include "foundation/SecuredNumber.h"

// The magnitude suffixes of amounts, reached as SecuredDouble::Unit, ::Unit0 ...
struct SecuredDoubleUnits {
    // One magnitude suffix: the amount is divided by 10^exponent and followed by name.
    using Unit = secured_detail::AmountUnit;
    // The letter suffixes the game shows: K, M, B, T, then aa, ab ... eu.
    struct Unit0 {
        static const std::vector<Unit> units; // 120 units
        static const Unit Infinity;
        static const Unit Zero;
        static Unit Find(double value);
    };
    // The exponent suffixes: K, M, B, T, then e15 ... e313.
    struct Unit1 {
        static const std::vector<Unit> units; // 304 units
        static const Unit Infinity;
        static const Unit Zero;
        static Unit Find(double value);
    };
    using UnitFinder = Unit (*)(double);

    // The unit table of this run (the first unless SetUnit chose the other).
    static void SetUnit(int u);
    static UnitFinder unitFinder();
};

struct SecuredDoubleKind : secured_detail::KindDefaults {
    using Number = double;
    using Key = int64_t;
    using Extras = SecuredDoubleUnits;
    static constexpr Key kDefaultKey = 0x1C7F3A9B5E2D8640LL;
    static constexpr bool kRounding = true;
    static constexpr bool kAmountText = true;
    template <class N> static constexpr bool kOperand = secured_detail::DoubleOperand<N>;
    // The same operation scrambles and unscrambles.
    static Number Scramble(Key key, Number v) {
        return engine::BitCast<double>(engine::BitCast<uint64_t>(v) ^ static_cast<uint64_t>(key));
    }
    static int32_t Hash(Number v) { return secured_detail::HashDouble(v); }
};

// A double kept in memory only as its bit pattern XOR a 64-bit key; it holds
// every coin amount, price and bonus. Conversions and arithmetic results use
// the current default key. A default-constructed value has key 0 and reads 0.
// It also writes itself as label text with a magnitude suffix.
using SecuredDouble = SecuredNumber<SecuredDoubleKind>;
