/*
 * Keeps an int32_t as two fields whose XOR is the number, and lets it be used like a plain
 * integer. Operators decode both sides with Value(), work on the plain numbers and, for
 * arithmetic, mask the result through Scrambled. The key an object carries depends on how it was
 * made, and Max, Min, Clamp and copies keep the key of their source. Equal numbers can therefore
 * have different fields, so comparisons have to go through Value() and not through the stored
 * bits.
 */
#pragma once
#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/SecuredBits.h"

// A 32-bit integer kept in memory only as key XOR value.
//
// A conversion from a plain integer draws a fresh random key every time, so two
// values converted from the same number normally differ in memory. Arithmetic
// results are scrambled with the current default key.
class SecuredInt {
  public:
    int32_t key = 0;
    // Has a meaning only together with key: key 3 and masked 6 hold 5, because 3 ^ 6 = 5.
    int32_t masked = 0;

    SecuredInt() = default;
    template <secured_detail::Int32Operand N>
    SecuredInt(N value) : SecuredInt(RandomKey(), static_cast<int32_t>(value)) {}
    // Expects the plain value: SecuredInt(3, 5) stores masked 6. A pair that is already masked
    // must be assigned to the fields instead, or it would be masked twice.
    SecuredInt(int32_t key, int32_t value) : key(key), masked(value ^ key) {}
    // Reads the text written by ToSerializedString. Anything malformed gives 0.
    explicit SecuredInt(std::string_view serializedString);

    int32_t Value() const { return key ^ masked; }
    operator int32_t() const { return Value(); }

    void ApplyNewKey(int32_t newKey) {
        // The value has to be read while the old key is still in place. The number stays the same
        // and only its stored form changes.
        const int32_t v = Value();
        key = newKey;
        masked = v ^ newKey;
    }

    static int32_t StaticKey() { return staticKey; }
    // The default key for later results; a key of 0 is refused.
    static void SetNewKey(int32_t newKey) {
        if (newKey != 0) staticKey = newKey;
    }
    static int32_t RandomKey() { return static_cast<int32_t>(secured_detail::RandomKeyBits<uint32_t>()); }

    // On a tie Max returns b and Min returns a. The number is the same either way, but the copy
    // carries the key of the operand it came from.
    static SecuredInt Max(const SecuredInt& a, const SecuredInt& b) { return a.Value() <= b.Value() ? b : a; }
    static SecuredInt Min(const SecuredInt& a, const SecuredInt& b) { return a.Value() <= b.Value() ? a : b; }
    static SecuredInt Clamp(const SecuredInt& value, const SecuredInt& min, const SecuredInt& max) {
        // The lower bound is tested first. With crossed bounds such as min 10 and max 3, value 5
        // gives 10 and value 12 gives 3.
        if (!(min.Value() <= value.Value())) return min;
        return max.Value() < value.Value() ? max : value;
    }

    bool Equals(const SecuredInt& other) const { return Value() == other.Value(); }
    // True only for another SecuredInt holding the same value.
    bool Equals(const std::any& other) const {
        // The pointer form of any_cast gives null for an empty any or another type instead of
        // throwing, so an any holding a plain int compares unequal.
        const auto* p = std::any_cast<SecuredInt>(&other);
        return p && Equals(*p);
    }
    // The key plays no part, so objects that compare equal also hash alike.
    int32_t GetHashCode() const { return Value(); }

    std::string ToString() const { return std::to_string(Value()); }
    // "key@masked" in decimal.
    std::string ToSerializedString() const;

    template <class V> void Visit(V&& v) {
        // The const overload passes the same names in the same order; keep the two in step so that
        // reading and writing visitors agree.
        v("key", key);
        v("masked", masked);
    }
    template <class V> void Visit(V&& v) const {
        v("key", key);
        v("masked", masked);
    }

    // The new value is masked under staticKey, so an increment also replaces the object's key.
    SecuredInt& operator++() { return *this = Scrambled(secured_detail::WrapAdd<int32_t>(Value(), 1)); }
    SecuredInt& operator--() { return *this = Scrambled(secured_detail::WrapSub<int32_t>(Value(), 1)); }
    SecuredInt operator++(int) {
        // The copy keeps the old key and masked pair and must be taken before the prefix form
        // overwrites them.
        SecuredInt old = *this;
        ++*this;
        return old;
    }
    SecuredInt operator--(int) {
        SecuredInt old = *this;
        --*this;
        return old;
    }

    friend SecuredInt operator+(const SecuredInt& a, const SecuredInt& b) {
        // A built-in + on these operands would be undefined behaviour on signed overflow, for
        // example 2147483647 + 1.
        return Scrambled(secured_detail::WrapAdd(a.Value(), b.Value()));
    }
    friend SecuredInt operator-(const SecuredInt& a, const SecuredInt& b) {
        return Scrambled(secured_detail::WrapSub(a.Value(), b.Value()));
    }
    friend SecuredInt operator*(const SecuredInt& a, const SecuredInt& b) {
        return Scrambled(secured_detail::WrapMul(a.Value(), b.Value()));
    }
    // Throws std::domain_error when b is 0.
    friend SecuredInt operator/(const SecuredInt& a, const SecuredInt& b) {
        return Scrambled(secured_detail::WrapDiv(a.Value(), b.Value()));
    }
    SecuredInt& operator+=(const SecuredInt& b) { return *this = *this + b; }
    SecuredInt& operator-=(const SecuredInt& b) { return *this = *this - b; }
    SecuredInt& operator*=(const SecuredInt& b) { return *this = *this * b; }
    // If b is 0 the exception leaves before the assignment, so the left side keeps its old value
    // and key.
    SecuredInt& operator/=(const SecuredInt& b) { return *this = *this / b; }

    friend bool operator==(const SecuredInt& a, const SecuredInt& b) { return a.Value() == b.Value(); }
    friend bool operator<(const SecuredInt& a, const SecuredInt& b) { return a.Value() < b.Value(); }
    friend bool operator<=(const SecuredInt& a, const SecuredInt& b) { return a.Value() <= b.Value(); }
    friend bool operator>(const SecuredInt& a, const SecuredInt& b) { return a.Value() > b.Value(); }
    friend bool operator>=(const SecuredInt& a, const SecuredInt& b) { return a.Value() >= b.Value(); }

    // Mixed forms with plain integers, so that `s + 1` or `s == 3` is not ambiguous.
    template <secured_detail::Int32Operand N> friend SecuredInt operator+(const SecuredInt& a, N b) {
        // Uses Scrambled and not the converting constructor, so no random key is drawn for a
        // temporary that is decoded at once.
        return a + Scrambled(static_cast<int32_t>(b));
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator+(N a, const SecuredInt& b) {
        return Scrambled(static_cast<int32_t>(a)) + b;
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator-(const SecuredInt& a, N b) {
        return a - Scrambled(static_cast<int32_t>(b));
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator-(N a, const SecuredInt& b) {
        // The plain number stays on the left, because order matters here: 10 - s is not s - 10.
        return Scrambled(static_cast<int32_t>(a)) - b;
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator*(const SecuredInt& a, N b) {
        return a * Scrambled(static_cast<int32_t>(b));
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator*(N a, const SecuredInt& b) {
        return Scrambled(static_cast<int32_t>(a)) * b;
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator/(const SecuredInt& a, N b) {
        return a / Scrambled(static_cast<int32_t>(b));
    }
    template <secured_detail::Int32Operand N> friend SecuredInt operator/(N a, const SecuredInt& b) {
        return Scrambled(static_cast<int32_t>(a)) / b;
    }
    template <secured_detail::Int32Operand N> friend bool operator==(const SecuredInt& a, N b) {
        // std::cmp_equal compares by mathematical value, without the usual conversion to unsigned:
        // -1 does not equal 4294967295u. `3 == s` lands here too, as C++20 also tries == with the
        // operands swapped.
        return std::cmp_equal(a.Value(), b);
    }
    template <secured_detail::Int32Operand N> friend bool operator<(const SecuredInt& a, N b) {
        return std::cmp_less(a.Value(), b);
    }
    template <secured_detail::Int32Operand N> friend bool operator<=(const SecuredInt& a, N b) {
        return std::cmp_less_equal(a.Value(), b);
    }
    template <secured_detail::Int32Operand N> friend bool operator>(const SecuredInt& a, N b) {
        return std::cmp_greater(a.Value(), b);
    }
    template <secured_detail::Int32Operand N> friend bool operator>=(const SecuredInt& a, N b) {
        return std::cmp_greater_equal(a.Value(), b);
    }
    template <secured_detail::Int32Operand N> friend bool operator<(N a, const SecuredInt& b) {
        return std::cmp_less(a, b.Value());
    }
    template <secured_detail::Int32Operand N> friend bool operator<=(N a, const SecuredInt& b) {
        return std::cmp_less_equal(a, b.Value());
    }
    template <secured_detail::Int32Operand N> friend bool operator>(N a, const SecuredInt& b) {
        return std::cmp_greater(a, b.Value());
    }
    template <secured_detail::Int32Operand N> friend bool operator>=(N a, const SecuredInt& b) {
        return std::cmp_greater_equal(a, b.Value());
    }

  private:
    // staticKey is read at each call, so a key set by SetNewKey applies from the next result on,
    // while existing objects go on decoding with their stored key.
    static SecuredInt Scrambled(int32_t value) { return SecuredInt(staticKey, value); }
    static inline int32_t staticKey = 0x5A3C96E1;
};
