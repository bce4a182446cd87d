/*
 * Checks that structs survive the trip through JSON text and CBOR, and that bad input is refused
 * with a message naming the field. The types here list their fields in one visiting function, and
 * that same list drives both writing and reading. Its order is the order of the keys in the text.
 * Doubles are compared by their bits, because the storage must also keep NaN payloads and the sign
 * of zero.
 */
#include "platform/storage/Json.h"

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::FieldVisitor;
using engine::FromJsonText;
using engine::JsonError;
using engine::ToJsonText;
using testing::HasSubstr;

namespace {

// Written as its number, so Dark appears as 3 in the text.
enum class Shade : std::int32_t { Plain = 0, Dark = 3 };

// The default of 7 is not zero, so a test can tell a field that kept its default from one that was
// zeroed.
struct Cell {
    std::int32_t value = 7;
    Shade shade = Shade::Plain;
    void Visit(FieldVisitor& v) {
        v("value", value);
        v("shade", shade);
    }
};

// Has one field for each kind of value the reader and writer handle here, including lists of
// objects held directly and through shared pointers; both kinds of list look the same in the text.
struct Sample {
    bool flag = false;
    std::int32_t small = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double amount = 0;
    std::string label;
    std::vector<Cell> cells;
    std::vector<std::shared_ptr<Cell>> shared;
    std::vector<std::int32_t> numbers;
    Cell nested;
    void Visit(FieldVisitor& v) {
        v("flag", flag);
        v("small", small);
        v("big", big);
        v("ratio", ratio);
        v("amount", amount);
        v("label", label);
        v("cells", cells);
        v("shared", shared);
        v("numbers", numbers);
        v("nested", nested);
    }
};

// A type without a member, visited through the free function.
struct Outside {
    std::int64_t key = 0;
    double masked = 0;
};
void VisitFields(FieldVisitor& v, Outside& o) {
    v("key", o.key);
    v("masked", o.masked);
}

// Holds a type that is visited through the free function, which shows that both ways of listing
// fields work together when nested.
struct Holder {
    Outside coin;
    void Visit(FieldVisitor& v) { v("coin", coin); }
};

TEST(Json, WritesCompactTextInDeclarationOrderAndReadsItBack) {
    Sample s;
    s.flag = true;
    s.small = -5;
    // The lowest value has no positive counterpart in 64 bits, so a reader that parsed the digits
    // first and negated afterwards would overflow.
    s.big = std::numeric_limits<std::int64_t>::min();
    s.ratio = 0.1f;
    s.amount = 0.0;
    s.label = "Odo \"the\" Brann";
    s.cells = {{1, Shade::Dark}, {2, Shade::Plain}};
    s.shared = {std::make_shared<Cell>(Cell{4, Shade::Dark})};
    s.numbers = {3, 1};
    s.nested.value = 9;
    const std::string text = ToJsonText(s);
    // The float is widened to double before printing, which is why 0.1f shows as
    // 0.10000000149011612; narrowing it again gives 0.1f exactly. A whole double keeps its ".0".
    EXPECT_EQ(text, R"({"flag":true,"small":-5,"big":-9223372036854775808,"ratio":0.10000000149011612,)"
                    R"("amount":0.0,"label":"Odo \"the\" Brann","cells":[{"value":1,"shade":3},)"
                    R"({"value":2,"shade":0}],"shared":[{"value":4,"shade":3}],"numbers":[3,1],)"
                    R"("nested":{"value":9,"shade":0}})");

    auto back = FromJsonText<Sample>(text);
    EXPECT_EQ(ToJsonText(back), text);
    EXPECT_EQ(back.ratio, 0.1f);
    ASSERT_EQ(back.shared.size(), 1u);
    EXPECT_EQ(back.shared[0]->shade, Shade::Dark);
}

TEST(Json, ReaderIgnoresUnknownKeysKeepsDefaultsAndAcceptsAnyNumberForm) {
    auto s = FromJsonText<Sample>(
        R"({"extra":{"deep":[1,2]},"small":5.0,"big":1e3,"amount":25,"ratio":null,"cells":[{"shade":3},null]})");
    // A whole number written as 5.0 or 1e3 is accepted for an integer field. A null leaves a field
    // at its default, and a null element in the list still makes a cell with defaults.
    EXPECT_EQ(s.small, 5);
    EXPECT_EQ(s.big, 1000);
    EXPECT_EQ(s.amount, 25.0);
    EXPECT_EQ(s.ratio, 0.0f);
    EXPECT_EQ(s.label, "");
    ASSERT_EQ(s.cells.size(), 2u);
    // Each element starts from its own defaults.
    EXPECT_EQ(s.cells[0].value, 7);
    EXPECT_EQ(s.cells[0].shade, Shade::Dark);
    EXPECT_EQ(s.cells[1].value, 7);
    EXPECT_EQ(s.nested.value, 7);
}

TEST(Json, ReaderRejectsWrongShapesNamingTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The integers lie just outside their ranges: 2147483648 is one above the 32-bit maximum and
    // 9223372036854775808 one above the 64-bit one. Of the NaN texts, the first has too few digits
    // and the second holds the bits of infinity, not of a NaN. Errors inside lists give the index,
    // as in cells[1].value.
    const Case cases[] = {
        {R"({"small":"5"})", "small: expected an integer"},
        {R"({"small":2.5})", "small: expected an integer"},
        {R"({"small":2147483648})", "small: integer out of range"},
        {R"({"small":-2147483649})", "small: integer out of range"},
        {R"({"big":9223372036854775808})", "big: integer out of range"},
        {R"({"big":1e19})", "big: integer out of range"},
        {R"({"cells":[{"value":1},{"value":[]}]})", "cells[1].value: expected an integer"},
        {R"({"cells":{}})", "cells: expected an array"},
        {R"({"nested":3})", "nested: expected an object"},
        {R"({"label":4})", "label: expected a text"},
        {R"({"amount":"NaN:0x123"})", "amount: expected a number"},
        {R"({"amount":"NaN:0x7ff0000000000000"})", "amount: expected a number"},
        {R"({"flag":2})", "flag: expected true or false"},
        {R"([1,2])", "expected an object"},
        {R"({"small":1)", "not valid JSON"},
        {R"({"small":1} trailing)", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        try {
            FromJsonText<Sample>(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const JsonError& e) {
            // Only this exception type is caught, so any other one fails the test.
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// Bits are compared because a NaN is unequal to itself and -0 equals +0, so comparing the doubles
// would fail on the first and miss a lost sign on the second.
std::uint64_t RoundTripBits(std::uint64_t bits) {
    Holder h;
    h.coin.masked = std::bit_cast<double>(bits);
    return std::bit_cast<std::uint64_t>(FromJsonText<Holder>(ToJsonText(h)).coin.masked);
}

TEST(Json, EveryDoubleBitPatternComesBackExactly) {
    const std::uint64_t edges[] = {
        0x0000000000000000, // +0
        0x8000000000000000, // -0
        0x0000000000000001, // smallest subnormal
        0x000fffffffffffff, // largest subnormal
        0x0010000000000000, // smallest normal
        0x7fefffffffffffff, // largest finite
        0xffefffffffffffff, // most negative finite
        0x7ff0000000000000, // +inf
        0xfff0000000000000, // -inf
        0x7ff8000000000000, // quiet NaN
        0xfff8000000000000, // negative quiet NaN
        0x7ff0000000000001, // signalling NaN, smallest payload
        0x7ff4000000000000, // signalling NaN
        0x7fffffffffffffff, // all payload bits
        0xffffffffffffffff,
        0x3ff0000000000000, // 1
        0x3fb999999999999a, // 0.1
    };
    for (auto bits : edges)
        EXPECT_EQ(RoundTripBits(bits), bits) << std::hex << bits;

    // The fixed seed gives the same patterns on every run. About one random pattern in 2048 has
    // the non-finite exponent, some 15 of 30000, so forcing every eighth adds 3750 more.
    std::mt19937_64 rng(20240611);
    for (int i = 0; i < 30000; ++i) {
        std::uint64_t bits = rng();
        // Every eighth pattern is forced to the non-finite exponent.
        if (i % 8 == 0) bits |= 0x7ff0000000000000;
        // Stops at the first mismatch, since a fault could otherwise report thousands.
        ASSERT_EQ(RoundTripBits(bits), bits) << std::hex << bits;
    }
}

TEST(Json, NonFiniteDoublesAndFloatsUseTheirStringForms) {
    Holder h;
    h.coin.masked = std::bit_cast<double>(std::uint64_t{0x7ff0000000000001});
    EXPECT_EQ(ToJsonText(h), R"({"coin":{"key":0,"masked":"NaN:0x7ff0000000000001"}})");
    h.coin.masked = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(ToJsonText(h), R"({"coin":{"key":0,"masked":"-Infinity"}})");
    // A bare "NaN" without bits is read as well.
    EXPECT_TRUE(std::isnan(FromJsonText<Holder>(R"({"coin":{"masked":"NaN"}})").coin.masked));

    Sample s;
    // A float NaN is written with the eight hex digits of its own 32 bits, not widened to a double
    // first, so its payload returns unchanged.
    s.ratio = std::bit_cast<float>(std::uint32_t{0xffc00001});
    const std::string text = ToJsonText(s);
    EXPECT_THAT(text, HasSubstr(R"("ratio":"NaN:0xffc00001")"));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(FromJsonText<Sample>(text).ratio), 0xffc00001u);
}

TEST(Json, CborRoundTripKeepsEveryFieldAndBitPattern) {
    Sample s;
    // Larger than 32 bits can hold, so a narrowed integer would show in the comparison.
    s.big = 1234567890123;
    s.amount = std::bit_cast<double>(std::uint64_t{0xfff0000000000abc});
    s.label = "x";
    s.cells = {{3, Shade::Dark}};
    s.numbers = {1, 2, 3};
    auto bytes = engine::ToCbor(s);
    Sample back;
    engine::FromCbor(bytes, back);
    // Comparing the texts covers each visited field at once.
    EXPECT_EQ(ToJsonText(back), ToJsonText(s));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.amount), 0xfff0000000000abcu);

    // Half of the bytes is a value cut short, which must throw and not pass as a smaller object.
    bytes.resize(bytes.size() / 2);
    EXPECT_THROW(engine::FromCbor(bytes, back), JsonError);
}

} // namespace
