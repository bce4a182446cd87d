#pragma once
#include <cstdint>

#include "foundation/SecuredBits.h"
#include "foundation/SecuredNumber.h"

struct SecuredIntKind : secured_detail::KindDefaults {
    using Number = int32_t;
    using Key = int32_t;
    static constexpr Key kDefaultKey = 0x5A3C96E1;
    // Two values converted from the same number normally differ in memory.
    static constexpr bool kRandomKeyPerConversion = true;
    static constexpr bool kSerializedText = true;
    template <class N> static constexpr bool kOperand = secured_detail::Int32Operand<N>;
    static Number Scramble(Key key, Number v) { return v ^ key; }
    static int32_t Hash(Number v) { return v; }
};

// A 32-bit integer kept in memory only as key XOR value.
//
// A conversion from a plain integer draws a fresh random key every time, so two
// values converted from the same number normally differ in memory. Arithmetic
// results are scrambled with the current default key. It also reads and writes
// itself as "key@masked" text.
using SecuredInt = SecuredNumber<SecuredIntKind>;
