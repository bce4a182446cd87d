/*
 * Holds a float in masked form and decodes it for the moment an operation needs it. Reads go
 * through Value(), which undoes the mask with the object's own key; the arithmetic operators
 * decode both operands, compute in plain float and mask the result again through Scrambled. The
 * default key is shared by the class, but an object also stores the key it was masked with, so
 * changing the default leaves existing objects readable. The two fields are a pair and must change
 * together.
 */
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/NumberFormat.h"
#include "foundation/SecuredBits.h"

// A 32-bit float kept in memory only as its bit pattern XOR the low 32 bits of
// a 64-bit key. Conversions and arithmetic results use the current default key.
class SecuredFloat {
  public:
    int64_t key = 0;
    // These are the bits after the XOR and may form any pattern, NaN included, so compare and
    // compute on Value() instead.
    float masked = 0.0f;

    SecuredFloat() = default;
    template <secured_detail::FloatOperand N>
    SecuredFloat(N value) : SecuredFloat(staticKey, static_cast<float>(value)) {}
    SecuredFloat(int64_t key, float value) : key(key), masked(Scramble(key, value)) {}

    float Value() const { return Scramble(key, masked); }
    // Equality has no overload in this class, so `a == b` reaches the built-in float comparison
    // through this conversion.
    operator float() const { return Value(); }

    void ApplyNewKey(int64_t newKey) {
        // Decode before key is overwritten; afterwards the old masked bits could no longer be
        // read.
        const float v = Value();
        key = newKey;
        masked = Scramble(newKey, v);
    }

    static int64_t StaticKey() { return staticKey; }
    static void SetNewKey(int64_t newKey) {
        // A 0 is ignored and the previous default stays in force.
        if (newKey != 0) staticKey = newKey;
    }
    static int64_t RandomKey() { return static_cast<int64_t>(secured_detail::RandomKeyBits<uint64_t>()); }

    static SecuredFloat Max(const SecuredFloat& a, const SecuredFloat& b) {
        // The chosen operand is copied with its own key. If either side is NaN the test fails and
        // a is returned: Max(NaN, 1) is NaN, but Max(1, NaN) is 1.
        return a.Value() <= b.Value() ? b : a;
    }
    static SecuredFloat Min(const SecuredFloat& a, const SecuredFloat& b) {
        return a.Value() <= b.Value() ? a : b;
    }
    static SecuredFloat Clamp(const SecuredFloat& value, const SecuredFloat& min, const SecuredFloat& max) {
        // The negated <= is also true for NaN, so a NaN value becomes min. This bound is tested
        // first: value 5 with min 10 and max 3 gives 10.
        if (!(min.Value() <= value.Value())) return min;
        return max.Value() < value.Value() ? max : value;
    }

    SecuredFloat Pow(float p) const {
        // Computed in double and rounded to float once at the end. A negative base with a
        // fractional exponent gives NaN.
        return Scrambled(static_cast<float>(std::pow(static_cast<double>(Value()), static_cast<double>(p))));
    }

    int32_t GetHashCode() const { return secured_detail::HashFloat(Value()); }
    std::string ToString() const { return number_format::Plain(Value(), NumberFormatInfo::Current()); }
    std::string ToString(std::string_view format) const {
        return ToString(format, NumberFormatInfo::Current());
    }
    std::string ToString(const NumberFormatInfo& info) const { return number_format::Plain(Value(), info); }
    std::string ToString(std::string_view format, const NumberFormatInfo& info) const {
        // These three cases skip the formatter and print the plain form. The match is
        // case-sensitive, so "g" goes on to Format.
        if (format.empty() || format == "G" || format == "R") return ToString(info);
        return number_format::Format(static_cast<double>(Value()), format, info);
    }

    template <class V> void Visit(V&& v) {
        // Passes the raw pair, not the number. A visitor that writes must set both, because masked
        // decodes only with its own key.
        v("key", key);
        v("masked", masked);
    }
    template <class V> void Visit(V&& v) const {
        v("key", key);
        v("masked", masked);
    }

    friend SecuredFloat operator+(const SecuredFloat& a, const SecuredFloat& b) {
        return Scrambled(a.Value() + b.Value());
    }
    friend SecuredFloat operator-(const SecuredFloat& a, const SecuredFloat& b) {
        return Scrambled(a.Value() - b.Value());
    }
    friend SecuredFloat operator*(const SecuredFloat& a, const SecuredFloat& b) {
        return Scrambled(a.Value() * b.Value());
    }
    friend SecuredFloat operator/(const SecuredFloat& a, const SecuredFloat& b) {
        // A zero divisor follows IEEE rules (1 / 0 is infinity, 0 / 0 is NaN) and does not throw,
        // unlike in SecuredInt.
        return Scrambled(a.Value() / b.Value());
    }
    // The left side ends up under the current default key, whatever key it had before.
    SecuredFloat& operator+=(const SecuredFloat& b) { return *this = *this + b; }
    SecuredFloat& operator-=(const SecuredFloat& b) { return *this = *this - b; }
    SecuredFloat& operator*=(const SecuredFloat& b) { return *this = *this * b; }
    SecuredFloat& operator/=(const SecuredFloat& b) { return *this = *this / b; }

    friend bool operator<(const SecuredFloat& a, const SecuredFloat& b) { return a.Value() < b.Value(); }
    friend bool operator<=(const SecuredFloat& a, const SecuredFloat& b) { return a.Value() <= b.Value(); }
    friend bool operator>(const SecuredFloat& a, const SecuredFloat& b) { return a.Value() > b.Value(); }
    friend bool operator>=(const SecuredFloat& a, const SecuredFloat& b) { return a.Value() >= b.Value(); }

    // Overloads for plain numbers. Without them `f + 1` would be ambiguous, as either operand
    // could be converted to the other's type.
    template <secured_detail::FloatOperand N> friend SecuredFloat operator+(const SecuredFloat& a, N b) {
        return a + SecuredFloat(b);
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator+(N a, const SecuredFloat& b) {
        return SecuredFloat(a) + b;
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator-(const SecuredFloat& a, N b) {
        return a - SecuredFloat(b);
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator-(N a, const SecuredFloat& b) {
        return SecuredFloat(a) - b;
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator*(const SecuredFloat& a, N b) {
        return a * SecuredFloat(b);
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator*(N a, const SecuredFloat& b) {
        return SecuredFloat(a) * b;
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator/(const SecuredFloat& a, N b) {
        return a / SecuredFloat(b);
    }
    template <secured_detail::FloatOperand N> friend SecuredFloat operator/(N a, const SecuredFloat& b) {
        return SecuredFloat(a) / b;
    }
    template <secured_detail::FloatOperand N> friend bool operator<(const SecuredFloat& a, N b) {
        // The plain side is narrowed to float first, so the comparison runs at float precision:
        // 16777217 is compared as 16777216.
        return a.Value() < static_cast<float>(b);
    }
    template <secured_detail::FloatOperand N> friend bool operator<=(const SecuredFloat& a, N b) {
        return a.Value() <= static_cast<float>(b);
    }
    template <secured_detail::FloatOperand N> friend bool operator>(const SecuredFloat& a, N b) {
        return a.Value() > static_cast<float>(b);
    }
    template <secured_detail::FloatOperand N> friend bool operator>=(const SecuredFloat& a, N b) {
        return a.Value() >= static_cast<float>(b);
    }
    template <secured_detail::FloatOperand N> friend bool operator<(N a, const SecuredFloat& b) {
        return static_cast<float>(a) < b.Value();
    }
    template <secured_detail::FloatOperand N> friend bool operator<=(N a, const SecuredFloat& b) {
        return static_cast<float>(a) <= b.Value();
    }
    template <secured_detail::FloatOperand N> friend bool operator>(N a, const SecuredFloat& b) {
        return static_cast<float>(a) > b.Value();
    }
    template <secured_detail::FloatOperand N> friend bool operator>=(N a, const SecuredFloat& b) {
        return static_cast<float>(a) >= b.Value();
    }

  private:
    // The same operation scrambles and unscrambles.
    static float Scramble(int64_t key, float v) {
        // With the initial default key the low 32 bits are 0x8A9C3B57: 1.0f is 0x3F800000 and
        // becomes 0xB51C3B57, and a second XOR brings 0x3F800000 back.
        return std::bit_cast<float>(std::bit_cast<uint32_t>(v) ^ static_cast<uint32_t>(key));
    }
    static SecuredFloat Scrambled(float value) { return SecuredFloat(staticKey, value); }
    static inline int64_t staticKey = 0x6B1D2E4F8A9C3B57LL;
};
