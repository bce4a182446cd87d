#pragma once
#include <cstdint>

#include "foundation/SecuredBits.h"
#include "foundation/SecuredInt.h"
#include "foundation/SecuredNumber.h"

struct SecuredLongKind : secured_detail::KindDefaults {
    using Number = int64_t;
    using Key = int64_t;
    // Converts from a SecuredInt by its value.
    using Narrower = SecuredInt;
    static constexpr Key kDefaultKey = 0x3E5A7C91D2B4F68ALL;
    template <class N> static constexpr bool kOperand = secured_detail::Int64Operand<N>;
    static Number Scramble(Key key, Number v) { return v ^ key; }
    static int32_t Hash(Number v) { return secured_detail::FoldHash(static_cast<uint64_t>(v)); }
};

// A 64-bit integer kept in memory only as key XOR value. Conversions and
// arithmetic results use the current default key.
using SecuredLong = SecuredNumber<SecuredLongKind>;
