#pragma once
#include "platform/core/BitCast.h"
#include <cstdint>

#include "foundation/SecuredBits.h"
#include "foundation/SecuredNumber.h"

struct SecuredFloatKind : secured_detail::KindDefaults {
    using Number = float;
    using Key = int64_t;
    static constexpr Key kDefaultKey = 0x6B1D2E4F8A9C3B57LL;
    // "", "G" and "R" give the float's own shortest text, not the double's.
    static constexpr bool kPlainForGeneralFormat = true;
    template <class N> static constexpr bool kOperand = secured_detail::FloatOperand<N>;
    // The same operation scrambles and unscrambles.
    static Number Scramble(Key key, Number v) {
        return engine::BitCast<float>(engine::BitCast<uint32_t>(v) ^ static_cast<uint32_t>(key));
    }
    static int32_t Hash(Number v) { return secured_detail::HashFloat(v); }
};

// A 32-bit float kept in memory only as its bit pattern XOR the low 32 bits of
// a 64-bit key. Conversions and arithmetic results use the current default key.
using SecuredFloat = SecuredNumber<SecuredFloatKind>;
