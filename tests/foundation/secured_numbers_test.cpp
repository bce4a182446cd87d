/*
 * Checks number types that keep a value as a key and a masked word, the XOR of which gives the
 * value back. Plain values enter by conversion, arithmetic unmasks the operands and masks the
 * result again, and comparison looks at the values alone. The default key and the choice of unit
 * table are shared static state, so tests that change them put them back. The second half covers
 * display text: unit lookup, short labels and the number patterns under them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "foundation/SecuredDouble.h"
#include "foundation/SecuredFloat.h"
#include "foundation/SecuredInt.h"
#include "foundation/SecuredLong.h"
#include "platform/core/Random.h"

namespace {

// The fixed seed makes the drawn keys repeatable, so the check that two keys differ cannot fail
// now and then by chance.
TEST(SecuredIntTest, ConversionsDrawFreshKeysButCompareByValue) {
    engine::Random::InitState(7);
    SecuredInt a = 1234;
    SecuredInt b = 1234;
    EXPECT_NE(a.key, b.key);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a.Equals(std::any(b)));
    EXPECT_FALSE(a.Equals(std::any(1234))); // a plain int is not a SecuredInt
    EXPECT_EQ(a.key ^ a.masked, 1234);
    EXPECT_NE(a.masked, 1234);
}

// A converted value draws its own key, but the result of an operation carries the shared static
// key. Overflow wraps around in two's complement: 2147483647 + 1 becomes -2147483648.
TEST(SecuredIntTest, ArithmeticWrapsAndUsesTheDefaultKey) {
    SecuredInt max = std::numeric_limits<int32_t>::max();
    SecuredInt r = max + 1;
    EXPECT_EQ(r.Value(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.key, SecuredInt::StaticKey());
    // Division cuts toward zero, so -7 / 2 is -3 and not -4.
    EXPECT_EQ((SecuredInt(-7) / SecuredInt(2)).Value(), -3);
    // The true quotient, 2147483648, does not fit in 32 bits, and the plain C++ division would be
    // undefined. The result wraps back to the minimum.
    EXPECT_EQ((SecuredInt(std::numeric_limits<int32_t>::min()) / -1).Value(),
              std::numeric_limits<int32_t>::min());
    EXPECT_THROW(SecuredInt(1) / SecuredInt(0), std::domain_error);
    SecuredInt c = 5;
    EXPECT_EQ((c++).Value(), 5);
    EXPECT_EQ(c.Value(), 6);
    EXPECT_EQ((--c).Value(), 5);
    SecuredInt lo = std::numeric_limits<int32_t>::min();
    EXPECT_EQ((--lo).Value(), std::numeric_limits<int32_t>::max());
}

// The text is the key, an @ and the masked word, both in decimal. Key 0x1234 is 4660 and -99 ^
// 4660 is -4695, so the text reads 4660@-4695.
TEST(SecuredIntTest, SerializedTextRoundTripsAndMalformedTextReadsZero) {
    const SecuredInt v(0x1234, -99);
    const std::string text = v.ToSerializedString();
    EXPECT_EQ(text, std::to_string(0x1234) + "@" + std::to_string(-99 ^ 0x1234));
    const SecuredInt back(text);
    EXPECT_EQ(back.key, v.key);
    EXPECT_EQ(back.masked, v.masked);
    EXPECT_EQ(back.Value(), -99);

    // Covers a missing half, a missing or repeated separator, letters, a number too large for 32
    // bits and a fraction. None of them throws; each gives a plain zero.
    for (const char* bad : {"", "12", "12@", "@5", "a@5", "5@b", "1@2@3", "99999999999@1", "1.5@2"}) {
        const SecuredInt z{std::string_view(bad)};
        EXPECT_EQ(z.Value(), 0) << bad;
        EXPECT_EQ(z.key, SecuredInt::StaticKey()) << bad;
        // Zero XOR the key is the key itself, so both fields hold the same number.
        EXPECT_EQ(z.masked, SecuredInt::StaticKey()) << bad;
    }
}

// Each object carries the key it was masked with. Changing the shared key therefore affects only
// values made later, and existing ones still decode.
TEST(SecuredNumbersTest, NewKeysNeverChangeAValue) {
    const int64_t oldLong = SecuredDouble::StaticKey();
    SecuredDouble before = 12.5;
    // Zero is refused as a shared key and the previous one stays in force.
    SecuredDouble::SetNewKey(0);
    EXPECT_EQ(SecuredDouble::StaticKey(), oldLong);
    SecuredDouble::SetNewKey(0x55AA55AA12345678LL);
    SecuredDouble after = 3.0;
    EXPECT_EQ(after.key, 0x55AA55AA12345678LL);
    EXPECT_EQ(before.Value(), 12.5);
    // Rekeying has to unmask with the old key before masking with the new one; changing the key
    // field alone would change the value.
    before.ApplyNewKey(-1);
    EXPECT_EQ(before.key, -1);
    EXPECT_EQ(before.Value(), 12.5);
    SecuredDouble::SetNewKey(oldLong);

    SecuredFloat f = 0.1f;
    // The upper half of this key differs from its lower half, and a float can only be masked with
    // 32 of the 64 bits.
    f.ApplyNewKey(0x7FFFFFFF00000001LL);
    EXPECT_EQ(f.Value(), 0.1f);
    SecuredLong l = int64_t{-5000000000};
    l.ApplyNewKey(42);
    EXPECT_EQ(l.Value(), -5000000000);
    SecuredInt i = 17;
    const int32_t oldInt = SecuredInt::StaticKey();
    SecuredInt::SetNewKey(0);
    EXPECT_EQ(SecuredInt::StaticKey(), oldInt);
    i.ApplyNewKey(0);
    EXPECT_EQ(i.Value(), 17);
}

TEST(SecuredNumbersTest, RandomKeyPutsOneDrawPerByte) {
    // Every byte is the integer part of r * 255, so 0xFF appears only for r == 1.
    engine::Random::InitState(1);
    const uint64_t k = static_cast<uint64_t>(SecuredDouble::RandomKey());
    // Seeding again replays the same draws, so the key can be rebuilt by hand.
    engine::Random::InitState(1);
    uint64_t expected = 0;
    // Draw b fills byte b, lowest first. A draw of 0.5 gives 127.5, which is cut to 127.
    for (int b = 0; b < 8; ++b)
        expected += static_cast<uint64_t>(static_cast<unsigned>(engine::Random::value() * 255.0)) << (8 * b);
    EXPECT_EQ(k, expected);
    engine::Random::InitState(1);
    // The int key uses the first four draws in the same order, so it equals the low 32 bits of the
    // long one.
    EXPECT_EQ(static_cast<uint32_t>(SecuredInt::RandomKey()), static_cast<uint32_t>(expected));
}

// The chosen operand comes back whole, not rebuilt under the shared key. The distinct keys show
// which one was picked even where the values are equal.
TEST(SecuredNumbersTest, MaxMinAndClampReturnTheChosenOperandWithItsKey) {
    const SecuredDouble a(111, 5.0), b(222, 5.0), c(333, 9.0);
    EXPECT_EQ(SecuredDouble::Max(a, b).key, 222); // equal: second
    EXPECT_EQ(SecuredDouble::Min(a, b).key, 111); // equal: first
    EXPECT_EQ(SecuredDouble::Max(c, a).key, 333);
    EXPECT_EQ(SecuredDouble::Clamp(c, a, b).key, 222); // above max
    EXPECT_EQ(SecuredDouble::Clamp(a, c, c).key, 333); // below min
    EXPECT_EQ(SecuredDouble::Clamp(b, a, c).key, 222); // inside
    const SecuredDouble nan(444, std::nan(""));
    EXPECT_EQ(SecuredDouble::Clamp(nan, a, c).key, 111); // min <= NaN is false
    EXPECT_EQ(SecuredInt::Max(SecuredInt(1, 4), SecuredInt(2, 4)).key, 2);
    EXPECT_EQ(SecuredLong::Min(SecuredLong(1, 4), SecuredLong(2, 4)).key, 1);
    EXPECT_EQ(SecuredFloat::Max(SecuredFloat(1, 4.f), SecuredFloat(2, 4.f)).key, 2);
}

// Round sends halves to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4.
// The 1e300 row rules out a detour through an integer type, which could not hold it.
TEST(SecuredDoubleTest, RoundingFamily) {
    struct Case {
        double v, round, floor, ceil;
    } cases[] = {{0.5, 0, 0, 1},     {1.5, 2, 1, 2}, {2.5, 2, 2, 3},    {3.5, 4, 3, 4},
                 {-2.5, -2, -3, -2}, {2.4, 2, 2, 3}, {-0.6, -1, -1, 0}, {1e300, 1e300, 1e300, 1e300}};
    for (const auto& c : cases) {
        const SecuredDouble d = c.v;
        EXPECT_EQ(d.Round().Value(), c.round) << c.v;
        EXPECT_EQ(d.Floor().Value(), c.floor) << c.v;
        EXPECT_EQ(d.Ceiling().Value(), c.ceil) << c.v;
        EXPECT_EQ(d.Ceil().Value(), c.ceil) << c.v;
    }
    EXPECT_EQ(SecuredDouble(2.0).Pow(10).Value(), 1024.0);
}

TEST(SecuredDoubleTest, ArithmeticAndComparisonFollowPlainDoubles) {
    const SecuredDouble a = 10.0, b = 4.0;
    EXPECT_EQ((a + b).Value(), 14.0);
    EXPECT_EQ((a - b).Value(), 6.0);
    EXPECT_EQ((a * b).Value(), 40.0);
    EXPECT_EQ((a / b).Value(), 2.5);
    EXPECT_EQ((a + 1).Value(), 11.0);
    EXPECT_EQ((2 * a).Value(), 20.0);
    // Floating division by zero gives infinity or NaN as plain doubles do, whereas the integer
    // types throw.
    EXPECT_TRUE(std::isinf((a / 0.0).Value()));
    EXPECT_TRUE(std::isnan((SecuredDouble(0.0) / 0.0).Value()));
    EXPECT_TRUE(a > b && a >= b && b < a && b <= a && a >= 10 && a <= 10.0);
    const SecuredDouble nan = std::nan("");
    // NaN is unordered, so all four comparisons must be false; writing <= as the negation of >
    // would break this.
    EXPECT_FALSE(nan < a || nan > a || nan <= a || nan >= a);
    SecuredDouble s = 1.0;
    s += 2;
    s *= b;
    // (1 + 2) * 4 = 12, with compound assignment masking its result under the shared key like the
    // binary operators.
    EXPECT_EQ(s.Value(), 12.0);
    EXPECT_EQ(s.key, SecuredDouble::StaticKey());
    // The two zeros compare equal although their bits differ, so their hashes have to agree.
    EXPECT_EQ(SecuredDouble(0.0).GetHashCode(), SecuredDouble(-0.0).GetHashCode());
}

TEST(SecuredDoubleTest, FieldsRestoreTheValueBitForBit) {
    // What a record writer stores is key and masked; both restored give the same bits.
    engine::Random::InitState(99);
    // Picked for bits that are easily lost: the sign of zero, the smallest subnormal and a NaN
    // with a payload.
    const double values[] = {0.0,
                             -0.0,
                             1.0 / 3.0,
                             1e308,
                             -5e-324,
                             std::numeric_limits<double>::infinity(),
                             std::bit_cast<double>(0x7FF8DEADBEEF0001ULL)};
    for (double v : values) {
        const SecuredDouble d(SecuredDouble::RandomKey(), v);
        SecuredDouble copy;
        copy.key = d.key;
        copy.masked = d.masked;
        // Compared as bits, since NaN never equals itself and -0.0 would pass as 0.0.
        EXPECT_EQ(std::bit_cast<uint64_t>(copy.Value()), std::bit_cast<uint64_t>(v));
    }
    // A default object has key 0, and XOR with 0 leaves the masked word equal to the value.
    SecuredDouble fresh;
    EXPECT_EQ(fresh.key, 0);
    EXPECT_EQ(fresh.masked, 0.0);
    EXPECT_EQ(fresh.Value(), 0.0);
}

TEST(SecuredDoubleTest, UnitTables) {
    using SD = SecuredDouble;
    ASSERT_EQ(SD::Unit0::units.size(), 120u);
    ASSERT_EQ(SD::Unit1::units.size(), 304u);
    // Every entry is three powers of ten above the last, so index 30 means 90. Letter pairs begin
    // at index 5, and each first letter starts its run at its own double: az is followed by bb, bz
    // by cc.
    const std::pair<size_t, SD::Unit> unit0[] = {{0, {0, ""}},       {1, {3, "K"}},      {4, {12, "T"}},
                                                 {5, {15, "aa"}},    {30, {90, "az"}},   {31, {93, "bb"}},
                                                 {55, {165, "bz"}},  {56, {168, "cc"}},  {80, {240, "dd"}},
                                                 {102, {306, "dz"}}, {103, {309, "ee"}}, {119, {357, "eu"}}};
    for (const auto& [i, u] : unit0)
        EXPECT_EQ(SD::Unit0::units[i], u) << i;
    // From index 5 on this table advances one power at a time, so the exponent is the index plus
    // 10.
    EXPECT_EQ(SD::Unit1::units[5], (SD::Unit{15, "e15"}));
    EXPECT_EQ(SD::Unit1::units[303], (SD::Unit{313, "e313"}));
    EXPECT_EQ(SD::Unit0::Infinity, (SD::Unit{0, "(VeryBIG)"}));
    EXPECT_EQ(SD::Unit1::Zero, (SD::Unit{0, ""}));
}

TEST(SecuredDoubleTest, UnitSearch) {
    using SD = SecuredDouble;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SD::Unit0::Find(0.0).name, "");
    EXPECT_EQ(SD::Unit0::Find(0.001), SD::Unit0::Zero);
    EXPECT_EQ(SD::Unit0::Find(0.5), SD::Unit0::units[0]);
    EXPECT_EQ(SD::Unit0::Find(inf), SD::Unit0::Infinity);
    EXPECT_EQ(SD::Unit0::Find(std::nan("")), SD::Unit0::units[0]);
    // The magnitude selects the unit, so a negative amount gets the same one as its positive
    // counterpart.
    EXPECT_EQ(SD::Unit0::Find(-1500).name, "K");
    // The largest double is about 1.8e308, and the highest multiple of three not above 308 is 306,
    // which is dz.
    EXPECT_EQ(SD::Unit0::Find(std::numeric_limits<double>::max()).name, "dz");
    // Below 1e15 this table still goes in steps of three, so 1e14 falls under T; from 1e15 on
    // every power has its own entry.
    EXPECT_EQ(SD::Unit1::Find(1e14).name, "T");
    EXPECT_EQ(SD::Unit1::Find(2e15).name, "e15");
    EXPECT_EQ(SD::Unit1::Find(3e300).name, "e300");
    EXPECT_EQ(SD::Unit1::Find(std::numeric_limits<double>::max()).name, "e308");
    EXPECT_EQ(SD::Unit1::Find(inf), SD::Unit1::Infinity);
    EXPECT_EQ(SD::Unit1::Find(0.0), SD::Unit1::Zero);
    EXPECT_EQ(SD::Unit1::Find(std::nan("")), SD::Unit1::units[0]);

    EXPECT_EQ(SD(inf).FindUnit().name, "(VeryBIG)");
    // Selects the table used for labels. With table 1, 4.5e20 is 4.5 times e20; with table 0 the
    // nearest unit below is 1e18, ab, which leaves 450. The choice is shared, so it is set back to
    // 0.
    SD::SetUnit(1);
    EXPECT_EQ(SD(4.5e20).FormattedString(), "4.5e20");
    SD::SetUnit(0);
    EXPECT_EQ(SD(4.5e20).FormattedString(), "450ab");
}

// Formatted labels keep at most two decimals and drop trailing zeros, rounded ones keep none.
// Halves go away from zero here, unlike in Round: 2500 is 2.5K and becomes 3K. The unit is chosen
// before rounding, so 999999 is 999.999K and shows as 1000K, not 1M.
TEST(SecuredDoubleTest, LabelTexts) {
    const struct {
        double amount;
        const char* formatted;
        const char* rounded;
    } cases[] = {
        {0, "0", "0"},           {0.5, "0.5", "1"},        {999, "999", "999"},
        {1000, "1K", "1K"},      {1234, "1.23K", "1K"},    {1500, "1.5K", "2K"},
        {2500, "2.5K", "3K"},    {15300, "15.3K", "15K"},  {999999, "1000K", "1000K"},
        {1000000, "1M", "1M"},   {2500000, "2.5M", "3M"},  {7.2e12, "7.2T", "7T"},
        {1e15, "1aa", "1aa"},    {3.4e16, "34aa", "34aa"}, {1e93, "1bb", "1bb"},
        {-1500, "-1.5K", "-2K"}, {1005, "1.01K", "1K"}, // decimal halves round up, not the binary neighbour
        {0.004, "0", "0"},                              // below the smallest unit: no minus or stray digits
        {-0.001, "0", "0"},
    };
    for (const auto& c : cases) {
        const SecuredDouble d = c.amount;
        EXPECT_EQ(d.FormattedString(), c.formatted) << c.amount;
        EXPECT_EQ(d.RoundedString(), c.rounded) << c.amount;
    }
    EXPECT_EQ(SecuredDouble(std::numeric_limits<double>::infinity()).FormattedString(), "Infinity or NaN");
    EXPECT_EQ(SecuredDouble(std::nan("")).RoundedString(), "Infinity or NaN");

    NumberFormatInfo comma;
    comma.decimalSeparator = ",";
    // Unit 1 is K, so 1234 is divided by 1000 and 1.234 is cut to two decimals; only the separator
    // comes from the format info.
    EXPECT_EQ(SecuredDouble(1234).ToString(SecuredDouble::Unit0::units[1], "0.##", comma), "1,23K");
}

TEST(NumberFormatTest, PatternsAndPlainText) {
    const auto& inv = NumberFormatInfo::Invariant();
    const struct {
        double v;
        const char* format;
        const char* text;
    } cases[] = {
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#.##", ".5"},
        {3, "000", "003"},
        {2.5, "F0", "3"},
        {1.2, "F3", "1.200"},
        {1234.5, "N1", "1,234.5"},
        {0.1, "", "0.1"},
        {1e16, "R", "1e+16"},
        {-0.0, "", "0"},
        {12.345, "0.0 pts", "12.3 pts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(number_format::Format(c.v, c.format, inv), c.text) << c.format;
    EXPECT_EQ(number_format::Plain(std::numeric_limits<double>::infinity(), inv), "Infinity");
    // The float has to be printed as a float: widened to double first, it would show the digits of
    // 0.10000000149.
    EXPECT_EQ(number_format::Plain(0.1f, inv), "0.1");
    EXPECT_THROW(number_format::Format(1.0, "abc", inv), std::invalid_argument);
    EXPECT_EQ(SecuredFloat(2.5f).ToString(), "2.5");
    EXPECT_EQ(SecuredLong(SecuredInt(-3)).ToString(), "-3");
}

// Only the low 32 key bits, 0x80000001, take part. 1.5f is 0x3FC00000, so the masked word is
// 0xBFC00001: the sign and the last bit are flipped.
TEST(SecuredFloatTest, ScramblesWithTheLowKeyBits) {
    const int64_t key = 0x1234567880000001LL;
    const SecuredFloat f(key, 1.5f);
    EXPECT_EQ(std::bit_cast<uint32_t>(f.masked), std::bit_cast<uint32_t>(1.5f) ^ 0x80000001u);
    EXPECT_EQ(f.Value(), 1.5f);
    EXPECT_EQ(SecuredFloat(2.0f).Pow(3.0f).Value(), 8.0f);
    EXPECT_EQ((SecuredFloat(1.0f) / 4).Value(), 0.25f);
    const float asFloat = SecuredFloat(3.0f);
    EXPECT_EQ(asFloat, 3.0f);
}

TEST(SecuredLongTest, ConvertsFromNarrowerIntegersAndWraps) {
    const SecuredLong fromInt = int32_t{-7};
    const SecuredLong fromSecured = SecuredInt(123);
    EXPECT_EQ(fromInt.Value(), -7);
    EXPECT_EQ(fromSecured.Value(), 123);
    // Widening a secured int takes the value only; the result gets the long type's shared key, not
    // the int's.
    EXPECT_EQ(fromSecured.key, SecuredLong::StaticKey());
    SecuredLong max = std::numeric_limits<int64_t>::max();
    EXPECT_EQ((++max).Value(), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(SecuredLong(1) / 0, std::domain_error);
    EXPECT_TRUE(SecuredLong(5) == 5 && SecuredLong(5) != SecuredLong(6) && SecuredLong(5) < 6u);
    // Equality through std::any needs the exact type, even where a conversion would give the same
    // number.
    EXPECT_FALSE(SecuredLong(5).Equals(std::any(SecuredInt(5))));
}

} // namespace
