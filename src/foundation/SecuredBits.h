#pragma once
// Shared helpers of the scrambled number types: exact bit reinterpretation,
// wrap-around integer arithmetic and the random key draw.
#include "platform/core/BitCast.h"
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace secured_detail {

// Integer types that mix with the scrambled integers (not bool or characters).
template <class T>
concept Integer =
    std::integral<T> && !std::is_same_v<std::remove_cv_t<T>, bool> &&
    !std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, wchar_t> &&
    !std::is_same_v<std::remove_cv_t<T>, char8_t> && !std::is_same_v<std::remove_cv_t<T>, char16_t> &&
    !std::is_same_v<std::remove_cv_t<T>, char32_t>;

// One uniform draw in [0, 1] per key byte, each scaled to 0..255 and placed
// at byte k, as the key scheme asks.
template <class U> U RandomKeyBits();

template <> uint32_t RandomKeyBits<uint32_t>();
template <> uint64_t RandomKeyBits<uint64_t>();

// Signed arithmetic that wraps on overflow instead of being undefined.
template <class S> S WrapAdd(S a, S b) {
    using U = std::make_unsigned_t<S>;
    return static_cast<S>(static_cast<U>(a) + static_cast<U>(b));
}
template <class S> S WrapSub(S a, S b) {
    using U = std::make_unsigned_t<S>;
    return static_cast<S>(static_cast<U>(a) - static_cast<U>(b));
}
template <class S> S WrapMul(S a, S b) {
    using U = std::make_unsigned_t<S>;
    return static_cast<S>(static_cast<U>(a) * static_cast<U>(b));
}
// Truncating division. Dividing by zero throws rather than trapping the
// process; the one overflowing quotient (min / -1) wraps like the others.
template <class S> S WrapDiv(S a, S b) {
    if (b == 0) throw std::domain_error("integer division by zero");
    if (b == -1) return WrapSub<S>(0, a);
    return static_cast<S>(a / b);
}

// Conversion of a (possibly non-finite) double to int64 that saturates:
// NaN gives 0, values beyond the range give the nearest limit.
inline int64_t SaturatingToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int32_t FoldHash(uint64_t bits) {
    return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
}

// Hash of a double by value: both zeros hash alike, and so does every NaN.
inline int32_t HashDouble(double v) {
    if (v == 0.0) return 0;
    if (std::isnan(v)) return FoldHash(engine::BitCast<uint64_t>(std::numeric_limits<double>::quiet_NaN()));
    return FoldHash(engine::BitCast<uint64_t>(v));
}

inline int32_t HashFloat(float v) {
    if (v == 0.0f) return 0;
    if (std::isnan(v)) return engine::BitCast<int32_t>(std::numeric_limits<float>::quiet_NaN());
    return engine::BitCast<int32_t>(v);
}

// Integers whose every value a 32-bit / 64-bit signed integer holds, so that
// mixing them in never narrows silently.
template <class T>
concept Int32Operand = Integer<T> &&(std::numeric_limits<T>::digits <= 31);
template <class T>
concept Int64Operand = Integer<T> &&(std::numeric_limits<T>::digits <= 63);

} // namespace secured_detail

namespace secured_detail {
// Numbers that convert to a SecuredFloat without narrowing surprises: float and integers.
template <class T>
concept IsFloat = std::floating_point<T> && sizeof(T) == sizeof(float);
template <class T>
concept FloatOperand = IsFloat<T> || Integer<T>;
// Numbers that mix with a SecuredDouble: any floating point type or integer.
template <class T>
concept DoubleOperand = std::floating_point<T> || Integer<T>;
} // namespace secured_detail
