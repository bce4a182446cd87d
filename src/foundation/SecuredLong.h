/*
 * Gives a 64-bit integer XOR-masked storage with the behaviour of a plain integer, and accepts a
 * SecuredInt as a source. Operators start from Value(); arithmetic feeds the decoded numbers to
 * the secured_detail helpers and masks what comes back under staticKey. That key is separate from
 * the one in SecuredInt, so each class has to be given a new default on its own. Conversions use
 * it as well and draw no random key, so equal numbers converted under the same default have equal
 * fields.
 */
#pragma once
#include <any>
#include <concepts>
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/SecuredBits.h"
#include "foundation/SecuredInt.h"

// A 64-bit integer kept in memory only as key XOR value. Conversions and
// arithmetic results use the current default key.
class SecuredLong {
  public:
    int64_t key = 0;
    // Holds value ^ key: key 12 and value 10 give 6, and 12 ^ 6 gives 10 again.
    int64_t masked = 0;

    SecuredLong() = default;
    template <secured_detail::Int64Operand N>
    SecuredLong(N value) : SecuredLong(staticKey, static_cast<int64_t>(value)) {}
    // The masked bits of the SecuredInt cannot be reused, because they belong to its own 32-bit
    // key. The decoded value is widened with its sign, so -1 stays -1, and is then masked under
    // the 64-bit default.
    SecuredLong(const SecuredInt& value) : SecuredLong(staticKey, static_cast<int64_t>(value.Value())) {}
    // The second argument is the plain value. In the initialisers, key on the right-hand side
    // means the parameter.
    SecuredLong(int64_t key, int64_t value) : key(key), masked(value ^ key) {}

    int64_t Value() const { return key ^ masked; }
    operator int64_t() const { return Value(); }

    void ApplyNewKey(int64_t newKey) {
        // Saved first because Value() reads key, which the next line replaces.
        const int64_t v = Value();
        key = newKey;
        masked = v ^ newKey;
    }

    static int64_t StaticKey() { return staticKey; }
    static void SetNewKey(int64_t newKey) {
        // A refused 0 leaves the current default in force, and the caller gets no signal.
        if (newKey != 0) staticKey = newKey;
    }
    static int64_t RandomKey() { return static_cast<int64_t>(secured_detail::RandomKeyBits<uint64_t>()); }

    static SecuredLong Max(const SecuredLong& a, const SecuredLong& b) {
        // Equal values give b here and a in Min. The copy keeps its own key and is not masked anew
        // with the default.
        return a.Value() <= b.Value() ? b : a;
    }
    static SecuredLong Min(const SecuredLong& a, const SecuredLong& b) {
        return a.Value() <= b.Value() ? a : b;
    }
    static SecuredLong Clamp(const SecuredLong& value, const SecuredLong& min, const SecuredLong& max) {
        // max is consulted only once value has passed min, so Clamp(5, 10, 3) is 10 and Clamp(12,
        // 10, 3) is 3.
        if (!(min.Value() <= value.Value())) return min;
        return max.Value() < value.Value() ? max : value;
    }

    bool Equals(const SecuredLong& other) const { return Value() == other.Value(); }
    bool Equals(const std::any& other) const {
        // Matches the exact type only. An any holding a SecuredInt or an int64_t gives a null
        // pointer and so false, even for the same number.
        const auto* p = std::any_cast<SecuredLong>(&other);
        return p && Equals(*p);
    }
    // Works on the decoded value, so two objects with the same number but different keys get the
    // same hash.
    int32_t GetHashCode() const { return secured_detail::FoldHash(static_cast<uint64_t>(Value())); }
    std::string ToString() const { return std::to_string(Value()); }

    template <class V> void Visit(V&& v) {
        // Visitors see the masked pair. One that writes back must supply both fields from the same
        // object, or Value() changes.
        v("key", key);
        v("masked", masked);
    }
    template <class V> void Visit(V&& v) const {
        v("key", key);
        v("masked", masked);
    }

    // Naming int64_t converts the literal 1, which is an int, to the width of Value().
    SecuredLong& operator++() { return *this = Scrambled(secured_detail::WrapAdd<int64_t>(Value(), 1)); }
    SecuredLong& operator--() { return *this = Scrambled(secured_detail::WrapSub<int64_t>(Value(), 1)); }
    SecuredLong operator++(int) {
        // Copied first, because the prefix form assigns over both fields.
        SecuredLong old = *this;
        ++*this;
        return old;
    }
    SecuredLong operator--(int) {
        SecuredLong old = *this;
        --*this;
        return old;
    }

    friend SecuredLong operator+(const SecuredLong& a, const SecuredLong& b) {
        return Scrambled(secured_detail::WrapAdd(a.Value(), b.Value()));
    }
    friend SecuredLong operator-(const SecuredLong& a, const SecuredLong& b) {
        return Scrambled(secured_detail::WrapSub(a.Value(), b.Value()));
    }
    friend SecuredLong operator*(const SecuredLong& a, const SecuredLong& b) {
        return Scrambled(secured_detail::WrapMul(a.Value(), b.Value()));
    }
    // Throws std::domain_error when b is 0.
    friend SecuredLong operator/(const SecuredLong& a, const SecuredLong& b) {
        return Scrambled(secured_detail::WrapDiv(a.Value(), b.Value()));
    }
    SecuredLong& operator+=(const SecuredLong& b) { return *this = *this + b; }
    SecuredLong& operator-=(const SecuredLong& b) { return *this = *this - b; }
    SecuredLong& operator*=(const SecuredLong& b) { return *this = *this * b; }
    // When the division throws, the assignment is not reached and the left side is unchanged.
    SecuredLong& operator/=(const SecuredLong& b) { return *this = *this / b; }

    friend bool operator==(const SecuredLong& a, const SecuredLong& b) { return a.Value() == b.Value(); }
    friend bool operator<(const SecuredLong& a, const SecuredLong& b) { return a.Value() < b.Value(); }
    friend bool operator<=(const SecuredLong& a, const SecuredLong& b) { return a.Value() <= b.Value(); }
    friend bool operator>(const SecuredLong& a, const SecuredLong& b) { return a.Value() > b.Value(); }
    friend bool operator>=(const SecuredLong& a, const SecuredLong& b) { return a.Value() >= b.Value(); }

    template <secured_detail::Int64Operand N> friend SecuredLong operator+(const SecuredLong& a, N b) {
        // The temporary is masked with staticKey and decoded again inside operator+, so the key
        // has no effect on the sum.
        return a + SecuredLong(b);
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator+(N a, const SecuredLong& b) {
        return SecuredLong(a) + b;
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator-(const SecuredLong& a, N b) {
        return a - SecuredLong(b);
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator-(N a, const SecuredLong& b) {
        return SecuredLong(a) - b;
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator*(const SecuredLong& a, N b) {
        return a * SecuredLong(b);
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator*(N a, const SecuredLong& b) {
        return SecuredLong(a) * b;
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator/(const SecuredLong& a, N b) {
        return a / SecuredLong(b);
    }
    template <secured_detail::Int64Operand N> friend SecuredLong operator/(N a, const SecuredLong& b) {
        // a is the dividend, so this form cannot share code with s / a by swapping the operands.
        return SecuredLong(a) / b;
    }
    template <secured_detail::Int64Operand N> friend bool operator==(const SecuredLong& a, N b) {
        // Compares true values across signedness: -1 does not equal an unsigned
        // 18446744073709551615, although both have the same 64 bits.
        return std::cmp_equal(a.Value(), b);
    }
    template <secured_detail::Int64Operand N> friend bool operator<(const SecuredLong& a, N b) {
        return std::cmp_less(a.Value(), b);
    }
    template <secured_detail::Int64Operand N> friend bool operator<=(const SecuredLong& a, N b) {
        return std::cmp_less_equal(a.Value(), b);
    }
    template <secured_detail::Int64Operand N> friend bool operator>(const SecuredLong& a, N b) {
        return std::cmp_greater(a.Value(), b);
    }
    template <secured_detail::Int64Operand N> friend bool operator>=(const SecuredLong& a, N b) {
        return std::cmp_greater_equal(a.Value(), b);
    }
    template <secured_detail::Int64Operand N> friend bool operator<(N a, const SecuredLong& b) {
        // A built-in < with an unsigned 64-bit operand would first turn a negative Value() into a
        // huge number; std::cmp_less keeps it below zero.
        return std::cmp_less(a, b.Value());
    }
    template <secured_detail::Int64Operand N> friend bool operator<=(N a, const SecuredLong& b) {
        return std::cmp_less_equal(a, b.Value());
    }
    template <secured_detail::Int64Operand N> friend bool operator>(N a, const SecuredLong& b) {
        return std::cmp_greater(a, b.Value());
    }
    template <secured_detail::Int64Operand N> friend bool operator>=(N a, const SecuredLong& b) {
        return std::cmp_greater_equal(a, b.Value());
    }

  private:
    static SecuredLong Scrambled(int64_t value) { return SecuredLong(staticKey, value); }
    // Only the starting default. Objects carry a copy of the key they were made with, so replacing
    // this one does not disturb them.
    static inline int64_t staticKey = 0x3E5A7C91D2B4F68ALL;
};
