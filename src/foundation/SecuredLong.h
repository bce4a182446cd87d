#pragma once
#include <cstdint>

#include "foundation/SecuredBits.h"
#include "foundation/SecuredInt.h"
#include "foundation/SecuredNumber.h"

struct SecuredLongKind {
    using Number = int64_t;
    using Key = int64_t;
    using Extras = secured_detail::NoExtras;
    // Converts from a SecuredInt by its value.
    using Narrower = SecuredInt;
    static constexpr Key kDefaultKey = 0x3E5A7C91D2B4F68ALL;
    static constexpr bool kRandomKeyPerConversion = false;
    static constexpr bool kSerializedText = false;
    static constexpr bool kRounding = false;
    static constexpr bool kAmountText = false;
    static constexpr bool kPlainForGeneralFormat = false;
    template <class N> static constexpr bool kOperand = secured_detail::Int64Operand<N>;
    static Number Scramble(Key key, Number v) { return v ^ key; }
    static int32_t Hash(Number v) { return secured_detail::FoldHash(static_cast<uint64_t>(v)); }
};

// A 64-bit integer kept in memory only as key XOR value. Conversions and
// arithmetic results use the current default key.
using SecuredLong = SecuredNumber<SecuredLongKind>;
