#pragma once
// The one scrambled number type behind SecuredInt, SecuredLong, SecuredFloat
// and SecuredDouble.
//
// - A value lives in memory only as `key` and `masked` = its bits XOR the key;
//   every read unscrambles. `key` and `masked` are what a record stores.
// - Every result (arithmetic, ++/--, Floor, Pow ...) is scrambled with the
//   kind's current default key; a value keeps its own key until ApplyNewKey.
// - Max, Min and Clamp return the chosen operand itself, with its own key.
// - What differs between the four names is declared by their kind (see
//   SecuredInt.h and its siblings): the number and key types, the default key,
//   whether a conversion draws a random key, the operands that mix in, the hash,
//   and which extra operations exist.
#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/NumberFormat.h"
#include "foundation/SecuredBits.h"

namespace secured_detail {

// One magnitude suffix: the amount is divided by 10^exponent and followed by name.
struct AmountUnit {
    int32_t exponent = 0;
    std::string name;
    friend bool operator==(const AmountUnit&, const AmountUnit&) = default;
};

// The kinds that add nothing beyond the shared operations.
struct NoExtras {};

// What a kind has unless it declares otherwise.
struct KindDefaults {
    using Extras = NoExtras;
    // A narrower scrambled type this one converts from by value; void for none.
    using Narrower = void;
    // A conversion from a plain number draws a random key instead of the default one.
    static constexpr bool kRandomKeyPerConversion = false;
    // "key@masked" text.
    static constexpr bool kSerializedText = false;
    // Floor, Ceiling, Ceil and Round.
    static constexpr bool kRounding = false;
    // Label text with a magnitude suffix (the unit tables are the kind's Extras).
    static constexpr bool kAmountText = false;
    // A floating format of "", "G" or "R" gives the number's own shortest text.
    static constexpr bool kPlainForGeneralFormat = false;
};

// A plain number that mixes with the kind K.
template <class N, class K>
concept OperandOf = K::template kOperand<N>;

std::string UnitText(double value, const AmountUnit& unit, std::string_view format,
                     const NumberFormatInfo& info);
std::string PlayerAmountText(double value);
double RoundHalfToEven(double value);
// "key@masked" in decimal, both 32-bit; false on anything else.
bool ParseKeyAndMask(std::string_view text, int32_t& key, int32_t& masked);

} // namespace secured_detail

template <class Kind> class SecuredNumber : public Kind::Extras {
  public:
    using Number = typename Kind::Number;
    using Key = typename Kind::Key;
    static constexpr bool kIntegral = std::is_integral_v<Number>;

    Key key = 0;
    Number masked = 0;

    SecuredNumber() = default;
    template <secured_detail::OperandOf<Kind> N>
    SecuredNumber(N value) : SecuredNumber(ConversionKey(), static_cast<Number>(value)) {}
    SecuredNumber(Key key, Number value) : key(key), masked(Kind::Scramble(key, value)) {}
    // A narrower scrambled integer, by its value (not its key).
    template <class Narrow>
    requires std::same_as<Narrow, typename Kind::Narrower> SecuredNumber(const Narrow& value)
        : SecuredNumber(staticKey, static_cast<Number>(value.Value())) {}
    // Reads the text written by ToSerializedString. Anything malformed gives 0.
    explicit SecuredNumber(std::string_view serializedString) requires Kind::kSerializedText {
        int32_t k = 0, m = 0;
        if (secured_detail::ParseKeyAndMask(serializedString, k, m)) {
            key = k;
            masked = m;
        } else {
            key = masked = staticKey;
        }
    }

    Number Value() const { return Kind::Scramble(key, masked); }
    operator Number() const { return Value(); }

    void ApplyNewKey(Key newKey) {
        const Number v = Value();
        key = newKey;
        masked = Kind::Scramble(newKey, v);
    }

    static Key StaticKey() { return staticKey; }
    // The default key for later results; a key of 0 is refused.
    static void SetNewKey(Key newKey) {
        if (newKey != 0) staticKey = newKey;
    }
    static Key RandomKey() {
        return static_cast<Key>(secured_detail::RandomKeyBits<std::make_unsigned_t<Key>>());
    }

    static SecuredNumber Max(const SecuredNumber& a, const SecuredNumber& b) {
        return a.Value() <= b.Value() ? b : a;
    }
    static SecuredNumber Min(const SecuredNumber& a, const SecuredNumber& b) {
        return a.Value() <= b.Value() ? a : b;
    }
    static SecuredNumber Clamp(const SecuredNumber& value, const SecuredNumber& min,
                               const SecuredNumber& max) {
        if (!(min.Value() <= value.Value())) return min;
        return max.Value() < value.Value() ? max : value;
    }

    SecuredNumber Floor() const requires Kind::kRounding { return Scrambled(std::floor(Value())); }
    SecuredNumber Ceiling() const requires Kind::kRounding { return Scrambled(std::ceil(Value())); }
    SecuredNumber Ceil() const requires Kind::kRounding { return Ceiling(); }
    // Nearest integer; halves go to the even neighbour.
    SecuredNumber Round() const requires Kind::kRounding {
        return Scrambled(secured_detail::RoundHalfToEven(Value()));
    }
    SecuredNumber Pow(Number p) const requires(!kIntegral) {
        return Scrambled(static_cast<Number>(std::pow(static_cast<double>(Value()), static_cast<double>(p))));
    }

    bool Equals(const SecuredNumber& other) const requires kIntegral { return Value() == other.Value(); }
    // True only for another value of the same kind holding the same number.
    bool Equals(const std::any& other) const requires kIntegral {
        const auto* p = std::any_cast<SecuredNumber>(&other);
        return p && Equals(*p);
    }
    int32_t GetHashCode() const { return Kind::Hash(Value()); }

    std::string ToString() const {
        if constexpr (kIntegral)
            return std::to_string(Value());
        else
            return ToString(NumberFormatInfo::Current());
    }
    std::string ToString(std::string_view format) const requires(!kIntegral) {
        return ToString(format, NumberFormatInfo::Current());
    }
    std::string ToString(const NumberFormatInfo& info) const requires(!kIntegral) {
        return number_format::Plain(Value(), info);
    }
    std::string ToString(std::string_view format, const NumberFormatInfo& info) const requires(!kIntegral) {
        if constexpr (Kind::kPlainForGeneralFormat) {
            if (format.empty() || format == "G" || format == "R") return ToString(info);
        }
        return number_format::Format(static_cast<double>(Value()), format, info);
    }
    // "key@masked" in decimal.
    std::string ToSerializedString() const requires Kind::kSerializedText {
        return std::to_string(key) + "@" + std::to_string(masked);
    }

    // The amount divided by the unit's power of ten, formatted, followed by the
    // unit's name; "Infinity or NaN" for a non-finite amount.
    std::string ToString(const secured_detail::AmountUnit& unit,
                         std::string_view format) const requires Kind::kAmountText {
        return ToString(unit, format, NumberFormatInfo::Current());
    }
    std::string ToString(const secured_detail::AmountUnit& unit, std::string_view format,
                         const NumberFormatInfo& info) const requires Kind::kAmountText {
        return secured_detail::UnitText(Value(), unit, format, info);
    }
    secured_detail::AmountUnit FindUnit() const requires Kind::kAmountText {
        return Kind::Extras::unitFinder()(Value());
    }
    // The label text of coins, prices and bonuses in the player's notation:
    // "1.23K", "4.5M", "2aa" (letters), "1.50e15" (scientific), "15.0e15" (engineering).
    std::string FormattedString() const requires Kind::kAmountText {
        return secured_detail::PlayerAmountText(Value());
    }
    std::string RoundedString() const requires Kind::kAmountText { return ToString(FindUnit(), "0."); }

    template <class V> void Visit(V&& v) {
        v("key", key);
        v("masked", masked);
    }
    template <class V> void Visit(V&& v) const {
        v("key", key);
        v("masked", masked);
    }

    SecuredNumber& operator++() requires kIntegral {
        return *this = Scrambled(secured_detail::WrapAdd<Number>(Value(), 1));
    }
    SecuredNumber& operator--() requires kIntegral {
        return *this = Scrambled(secured_detail::WrapSub<Number>(Value(), 1));
    }
    SecuredNumber operator++(int) requires kIntegral {
        SecuredNumber old = *this;
        ++*this;
        return old;
    }
    SecuredNumber operator--(int) requires kIntegral {
        SecuredNumber old = *this;
        --*this;
        return old;
    }

    // Integers wrap around on overflow; integer division truncates and throws
    // std::domain_error when b is 0. Floating kinds follow plain arithmetic.
    friend SecuredNumber operator+(const SecuredNumber& a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return Scrambled(secured_detail::WrapAdd(a.Value(), b.Value()));
        else
            return Scrambled(a.Value() + b.Value());
    }
    friend SecuredNumber operator-(const SecuredNumber& a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return Scrambled(secured_detail::WrapSub(a.Value(), b.Value()));
        else
            return Scrambled(a.Value() - b.Value());
    }
    friend SecuredNumber operator*(const SecuredNumber& a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return Scrambled(secured_detail::WrapMul(a.Value(), b.Value()));
        else
            return Scrambled(a.Value() * b.Value());
    }
    friend SecuredNumber operator/(const SecuredNumber& a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return Scrambled(secured_detail::WrapDiv(a.Value(), b.Value()));
        else
            return Scrambled(a.Value() / b.Value());
    }
    SecuredNumber& operator+=(const SecuredNumber& b) { return *this = *this + b; }
    SecuredNumber& operator-=(const SecuredNumber& b) { return *this = *this - b; }
    SecuredNumber& operator*=(const SecuredNumber& b) { return *this = *this * b; }
    SecuredNumber& operator/=(const SecuredNumber& b) { return *this = *this / b; }

    // Only the integer kinds compare for equality; a floating value compares
    // through its plain number.
    friend bool operator==(const SecuredNumber& a, const SecuredNumber& b) requires kIntegral {
        return a.Value() == b.Value();
    }
    friend bool operator<(const SecuredNumber& a, const SecuredNumber& b) { return a.Value() < b.Value(); }
    friend bool operator<=(const SecuredNumber& a, const SecuredNumber& b) { return a.Value() <= b.Value(); }
    friend bool operator>(const SecuredNumber& a, const SecuredNumber& b) { return a.Value() > b.Value(); }
    friend bool operator>=(const SecuredNumber& a, const SecuredNumber& b) { return a.Value() >= b.Value(); }

    // Mixed forms with plain numbers, so that `s + 1` or `price <= 10.0` is not
    // ambiguous. The plain operand is scrambled with the default key: it never
    // draws a random key, whatever the kind's conversion does.
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator+(const SecuredNumber& a, N b) {
        return a + Scrambled(static_cast<Number>(b));
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator+(N a, const SecuredNumber& b) {
        return Scrambled(static_cast<Number>(a)) + b;
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator-(const SecuredNumber& a, N b) {
        return a - Scrambled(static_cast<Number>(b));
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator-(N a, const SecuredNumber& b) {
        return Scrambled(static_cast<Number>(a)) - b;
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator*(const SecuredNumber& a, N b) {
        return a * Scrambled(static_cast<Number>(b));
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator*(N a, const SecuredNumber& b) {
        return Scrambled(static_cast<Number>(a)) * b;
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator/(const SecuredNumber& a, N b) {
        return a / Scrambled(static_cast<Number>(b));
    }
    template <secured_detail::OperandOf<Kind> N> friend SecuredNumber operator/(N a, const SecuredNumber& b) {
        return Scrambled(static_cast<Number>(a)) / b;
    }
    // Integers compare by value whatever their signedness; a floating kind
    // compares after converting the operand to its number.
    template <secured_detail::OperandOf<Kind> N>
    requires kIntegral friend bool operator==(const SecuredNumber& a, N b) {
        return std::cmp_equal(a.Value(), b);
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator<(const SecuredNumber& a, N b) {
        if constexpr (kIntegral)
            return std::cmp_less(a.Value(), b);
        else
            return a.Value() < static_cast<Number>(b);
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator<=(const SecuredNumber& a, N b) {
        if constexpr (kIntegral)
            return std::cmp_less_equal(a.Value(), b);
        else
            return a.Value() <= static_cast<Number>(b);
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator>(const SecuredNumber& a, N b) {
        if constexpr (kIntegral)
            return std::cmp_greater(a.Value(), b);
        else
            return a.Value() > static_cast<Number>(b);
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator>=(const SecuredNumber& a, N b) {
        if constexpr (kIntegral)
            return std::cmp_greater_equal(a.Value(), b);
        else
            return a.Value() >= static_cast<Number>(b);
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator<(N a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return std::cmp_less(a, b.Value());
        else
            return static_cast<Number>(a) < b.Value();
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator<=(N a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return std::cmp_less_equal(a, b.Value());
        else
            return static_cast<Number>(a) <= b.Value();
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator>(N a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return std::cmp_greater(a, b.Value());
        else
            return static_cast<Number>(a) > b.Value();
    }
    template <secured_detail::OperandOf<Kind> N> friend bool operator>=(N a, const SecuredNumber& b) {
        if constexpr (kIntegral)
            return std::cmp_greater_equal(a, b.Value());
        else
            return static_cast<Number>(a) >= b.Value();
    }

  private:
    static Key ConversionKey() {
        if constexpr (Kind::kRandomKeyPerConversion)
            return RandomKey();
        else
            return staticKey;
    }
    static SecuredNumber Scrambled(Number value) { return SecuredNumber(staticKey, value); }
    static inline Key staticKey = Kind::kDefaultKey;
};
