#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NumberFormat.h"
#include "foundation/SecuredBits.h"

// A double kept in memory only as its bit pattern XOR a 64-bit key; it holds
// every coin amount, price and bonus. Conversions and arithmetic results use
// the current default key. A default-constructed value has key 0 and reads 0.
class SecuredDouble {
  public:
    // One magnitude suffix: the amount is divided by 10^exponent and followed by name.
    struct Unit {
        int32_t exponent = 0;
        std::string name;
        friend bool operator==(const Unit&, const Unit&) = default;
    };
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

    int64_t key = 0;
    double masked = 0.0;

    SecuredDouble() = default;
    template <secured_detail::DoubleOperand N>
    SecuredDouble(N value) : SecuredDouble(staticKey, static_cast<double>(value)) {}
    SecuredDouble(int64_t key, double value) : key(key), masked(Scramble(key, value)) {}

    double Value() const { return Scramble(key, masked); }
    operator double() const { return Value(); }

    void ApplyNewKey(int64_t newKey) {
        const double v = Value();
        key = newKey;
        masked = Scramble(newKey, v);
    }

    static int64_t StaticKey() { return staticKey; }
    static void SetNewKey(int64_t newKey) {
        if (newKey != 0) staticKey = newKey;
    }
    static int64_t RandomKey() { return static_cast<int64_t>(secured_detail::RandomKeyBits<uint64_t>()); }

    // The chosen operand itself is returned, with its own key.
    static SecuredDouble Max(const SecuredDouble& a, const SecuredDouble& b) {
        return a.Value() <= b.Value() ? b : a;
    }
    static SecuredDouble Min(const SecuredDouble& a, const SecuredDouble& b) {
        return a.Value() <= b.Value() ? a : b;
    }
    static SecuredDouble Clamp(const SecuredDouble& value, const SecuredDouble& min,
                               const SecuredDouble& max) {
        if (!(min.Value() <= value.Value())) return min;
        return max.Value() < value.Value() ? max : value;
    }

    SecuredDouble Floor() const { return Scrambled(std::floor(Value())); }
    SecuredDouble Ceiling() const { return Scrambled(std::ceil(Value())); }
    SecuredDouble Ceil() const { return Ceiling(); }
    // Nearest integer; halves go to the even neighbour.
    SecuredDouble Round() const;
    SecuredDouble Pow(double p) const { return Scrambled(std::pow(Value(), p)); }

    int32_t GetHashCode() const { return secured_detail::HashDouble(Value()); }

    std::string ToString() const { return ToString(NumberFormatInfo::Current()); }
    std::string ToString(std::string_view format) const {
        return ToString(format, NumberFormatInfo::Current());
    }
    std::string ToString(const NumberFormatInfo& info) const { return number_format::Plain(Value(), info); }
    std::string ToString(std::string_view format, const NumberFormatInfo& info) const {
        return number_format::Format(Value(), format, info);
    }
    // The amount divided by the unit's power of ten, formatted, followed by the
    // unit's name; "Infinity or NaN" for a non-finite amount.
    std::string ToString(const Unit& unit, std::string_view format) const;
    std::string ToString(const Unit& unit, std::string_view format, const NumberFormatInfo& info) const;

    static void SetUnit(int u);
    static UnitFinder unitFinder;
    Unit FindUnit() const { return unitFinder(Value()); }
    // The label text of coins, prices and bonuses in the player's notation:
    // "1.23K", "4.5M", "2aa" (letters), "1.50e15" (scientific), "15.0e15" (engineering).
    std::string FormattedString() const;
    std::string RoundedString() const { return ToString(FindUnit(), "0."); }

    template <class V> void Visit(V&& v) {
        v("key", key);
        v("masked", masked);
    }
    template <class V> void Visit(V&& v) const {
        v("key", key);
        v("masked", masked);
    }

    friend SecuredDouble operator+(const SecuredDouble& a, const SecuredDouble& b) {
        return Scrambled(a.Value() + b.Value());
    }
    friend SecuredDouble operator-(const SecuredDouble& a, const SecuredDouble& b) {
        return Scrambled(a.Value() - b.Value());
    }
    friend SecuredDouble operator*(const SecuredDouble& a, const SecuredDouble& b) {
        return Scrambled(a.Value() * b.Value());
    }
    friend SecuredDouble operator/(const SecuredDouble& a, const SecuredDouble& b) {
        return Scrambled(a.Value() / b.Value());
    }
    SecuredDouble& operator+=(const SecuredDouble& b) { return *this = *this + b; }
    SecuredDouble& operator-=(const SecuredDouble& b) { return *this = *this - b; }
    SecuredDouble& operator*=(const SecuredDouble& b) { return *this = *this * b; }
    SecuredDouble& operator/=(const SecuredDouble& b) { return *this = *this / b; }

    friend bool operator<(const SecuredDouble& a, const SecuredDouble& b) { return a.Value() < b.Value(); }
    friend bool operator<=(const SecuredDouble& a, const SecuredDouble& b) { return a.Value() <= b.Value(); }
    friend bool operator>(const SecuredDouble& a, const SecuredDouble& b) { return a.Value() > b.Value(); }
    friend bool operator>=(const SecuredDouble& a, const SecuredDouble& b) { return a.Value() >= b.Value(); }

    // Mixed forms with plain numbers, so that `coin + 5` or `price <= 10.0` is not ambiguous.
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator+(const SecuredDouble& a, N b) {
        return Scrambled(a.Value() + static_cast<double>(b));
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator+(N a, const SecuredDouble& b) {
        return Scrambled(static_cast<double>(a) + b.Value());
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator-(const SecuredDouble& a, N b) {
        return Scrambled(a.Value() - static_cast<double>(b));
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator-(N a, const SecuredDouble& b) {
        return Scrambled(static_cast<double>(a) - b.Value());
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator*(const SecuredDouble& a, N b) {
        return Scrambled(a.Value() * static_cast<double>(b));
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator*(N a, const SecuredDouble& b) {
        return Scrambled(static_cast<double>(a) * b.Value());
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator/(const SecuredDouble& a, N b) {
        return Scrambled(a.Value() / static_cast<double>(b));
    }
    template <secured_detail::DoubleOperand N> friend SecuredDouble operator/(N a, const SecuredDouble& b) {
        return Scrambled(static_cast<double>(a) / b.Value());
    }
    template <secured_detail::DoubleOperand N> friend bool operator<(const SecuredDouble& a, N b) {
        return a.Value() < static_cast<double>(b);
    }
    template <secured_detail::DoubleOperand N> friend bool operator<=(const SecuredDouble& a, N b) {
        return a.Value() <= static_cast<double>(b);
    }
    template <secured_detail::DoubleOperand N> friend bool operator>(const SecuredDouble& a, N b) {
        return a.Value() > static_cast<double>(b);
    }
    template <secured_detail::DoubleOperand N> friend bool operator>=(const SecuredDouble& a, N b) {
        return a.Value() >= static_cast<double>(b);
    }
    template <secured_detail::DoubleOperand N> friend bool operator<(N a, const SecuredDouble& b) {
        return static_cast<double>(a) < b.Value();
    }
    template <secured_detail::DoubleOperand N> friend bool operator<=(N a, const SecuredDouble& b) {
        return static_cast<double>(a) <= b.Value();
    }
    template <secured_detail::DoubleOperand N> friend bool operator>(N a, const SecuredDouble& b) {
        return static_cast<double>(a) > b.Value();
    }
    template <secured_detail::DoubleOperand N> friend bool operator>=(N a, const SecuredDouble& b) {
        return static_cast<double>(a) >= b.Value();
    }

  private:
    // The same operation scrambles and unscrambles.
    static double Scramble(int64_t key, double v) {
        return std::bit_cast<double>(std::bit_cast<uint64_t>(v) ^ static_cast<uint64_t>(key));
    }
    static SecuredDouble Scrambled(double value) { return SecuredDouble(staticKey, value); }
    static inline int64_t staticKey = 0x1C7F3A9B5E2D8640LL;
};
