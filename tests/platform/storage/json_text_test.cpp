// The direct text writer and reader against the tree form they replace on the
// store's path: the same text for the same record, the same reading or the
// same error for the same text.
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/JsonText.h"

using engine::FieldVisitor;
using engine::JsonError;
using engine::RecordFields;

namespace {

// The default of 7 is not zero, so a reading that leaves the field alone gives other text than one
// that reads 0 into it.
struct Cell {
    std::int32_t value = 7;
    bool on = false;
    void Visit(FieldVisitor& v) {
        v("value", value);
        v("on", on);
    }
};

// Visit serves both directions: a writer takes the values from the fields and a reader fills them
// in. The order of the calls is the order of the keys in the text, which the deep nesting test
// spells out in full.
struct Sample {
    bool flag = false;
    std::int32_t small = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double amount = 0;
    std::string label;
    std::vector<std::shared_ptr<Cell>> cells;
    std::vector<std::vector<double>> grid;
    Cell nested;
    void Visit(FieldVisitor& v) {
        v("flag", flag);
        v("small", small);
        v("big", big);
        v("ratio", ratio);
        v("amount", amount);
        v("label", label);
        v("cells", cells);
        v("grid", grid);
        v("nested", nested);
    }
};

// The returned function holds a reference, so the sample must outlive it, and a reader that is
// given it changes that very object.
RecordFields FieldsOf(Sample& s) {
    return [&s](FieldVisitor& v) { s.Visit(v); };
}

// What a reading gives: the record written back, or the error's message.
std::string Outcome(const std::string& text, bool direct) {
    // A new Sample for each reading keeps known defaults in the fields the text does not name, and
    // nothing carries over from one text to the next.
    Sample s;
    try {
        if (direct)
            engine::ReadJsonText(text, FieldsOf(s));
        else
            engine::jsontext::ReadThroughTree(text, FieldsOf(s));
    } catch (const JsonError& e) {
        // A written record starts with a brace, so an error's text can never equal a record's.
        return std::string("error: ") + e.what();
    }
    // Both readings are written back by the same writer, so a difference between two outcomes
    // comes from the readers.
    return engine::jsontext::WriteThroughTree(FieldsOf(s));
}

void ExpectSameReading(const std::string& text) {
    // Error messages are compared as well, so the direct reader has to refuse a text in the tree
    // reader's exact words.
    EXPECT_EQ(Outcome(text, true), Outcome(text, false)) << "text: " << text;
}

TEST(JsonText, WritesTheTreeFormByteForByte) {
    // The fixed seed gives the same 20000 records in every run, so a mismatch can be repeated.
    std::mt19937_64 rng(7);
    Sample s;
    // The zero byte is added as a character of its own, since building a string from a literal
    // stops at the first zero.
    s.label = std::string("tab\t nl\n q\" bs\\ sl/ bell\x07 del\x7f nul") + '\0' +
              " \xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2";
    s.cells = {std::make_shared<Cell>(), nullptr, std::make_shared<Cell>(Cell{-3, true})};
    s.grid = {{}, {1.5, -0.0}};
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns also reach subnormals, infinities and NaNs with payload bits, which
        // ordinary arithmetic seldom gives.
        s.amount = std::bit_cast<double>(rng());
        s.ratio = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        s.big = static_cast<std::int64_t>(rng());
        s.small = static_cast<std::int32_t>(rng());
        // Round values, tiny and huge exponents, where the number forms switch.
        if (i % 4 == 1)
            s.amount = std::ldexp(static_cast<double>(rng() % 100000), static_cast<int>(rng() % 120) - 60);
        // The remainder is 0 to 39, so the powers run from 10^-20 to 10^19. The cast to int comes
        // before the subtraction because rng() is unsigned: 3 - 20 would wrap to a huge number
        // instead of giving -17.
        if (i % 4 == 2) s.amount = std::pow(10.0, static_cast<double>(static_cast<int>(rng() % 40) - 20));
        std::string direct;
        // False would mean that the direct writer gave up on the record, as it does for bad UTF-8
        // in the next test; no record here may need that way out.
        ASSERT_TRUE(engine::jsontext::WriteDirect(FieldsOf(s), direct));
        ASSERT_EQ(direct, engine::jsontext::WriteThroughTree(FieldsOf(s))) << std::hexfloat << s.amount;
    }
}

// A field named twice, a list element given a name, text that is not UTF-8:
// the tree's text or error, as before.
TEST(JsonText, WhatTheDirectWriterCannotFormGoesThroughTheTree) {
    struct Twice {
        std::int32_t a = 1, b = 2;
        // The third call gives the name "a" again, now with the value of b. The later value wins
        // but the key keeps its first place, hence {"a":2,"b":2} and not a text with "a" in it
        // twice.
        void Visit(FieldVisitor& v) {
            v("a", a);
            v("b", b);
            v("a", b);
        }
    } twice;
    EXPECT_EQ(engine::ToJsonText(twice), R"({"a":2,"b":2})");

    struct Bad {
        // 0xC3 opens a two-byte sequence, but 0x28 is a plain ASCII character and cannot continue
        // it.
        std::string text = "ok \xc3\x28";
        void Visit(FieldVisitor& v) { v("text", text); }
    } bad;
    EXPECT_THROW(engine::ToJsonText(bad), JsonError);
    // In order: an overlong form, a surrogate, a code point above U+10FFFF, a sequence cut short
    // and a lone continuation byte.
    for (const char* notUtf8 : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"}) {
        bad.text = notUtf8;
        std::string out;
        // WriteDirect reports such text by returning false, where ToJsonText throws.
        EXPECT_FALSE(engine::jsontext::WriteDirect([&](FieldVisitor& v) { bad.Visit(v); }, out)) << notUtf8;
    }

    struct Unnamed {
        std::int32_t a = 1;
        void Visit(FieldVisitor& v) { v("", a); }
    } unnamed;
    EXPECT_THROW(engine::ToJsonText(unnamed), JsonError);
}

TEST(JsonText, ReadsAndRefusesExactlyAsTheTree) {
    // These are plain char pointers, so a text ends at its first zero byte; the strings after the
    // loop are built with a length for that reason. In the raw literals a backslash reaches the
    // reader as a JSON escape, while in the others "\x" puts the byte itself into the text.
    const char* cases[] = {
        // Layout: a byte-order mark only at the very start, the four blanks, nothing after.
        "\xEF\xBB\xBF{\"small\":1}",
        " \xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        " \t\r\n{ \"small\" :\n2 } \n",
        "{\"small\":1} x",
        "{\"small\":1}{}",
        "{} \x00",
        "\x0c{}",
        "{\"small\":1,}",
        "{,}",
        "[1,]",
        "{\"a\" 1}",
        "{\"a\":1 \"b\":2}",
        "{'a':1}",
        "{\"a\":tru}",
        "{\"a\":nul}",
        "{\"a\":True}",
        "{\"a\":[1 2]}",
        "{",
        "{\"a\":",
        "{\"a\":[",
        "{\"a\":{\"b\":[{}]}}",
        "}",
        "",
        "   ",
        "null",
        "5",
        "\"x\"",
        "[]",
        // Numbers: JSON's grammar, 64-bit integers, the double range.
        "{\"small\":-0}",
        "{\"small\":01}",
        "{\"small\":+1}",
        "{\"small\":.5}",
        "{\"small\":1.}",
        "{\"small\":1e}",
        "{\"small\":1e+}",
        "{\"small\":-}",
        "{\"small\":1E1}",
        "{\"small\":2e0}",
        "{\"small\":-2147483648.0e0}",
        "{\"big\":18446744073709551615}",
        "{\"big\":18446744073709551616}",
        "{\"big\":-9223372036854775808}",
        "{\"big\":-9223372036854775809}",
        "{\"big\":9223372036854775807}",
        "{\"big\":9223372036854775808}",
        "{\"amount\":1e308}",
        "{\"amount\":1e309}",
        "{\"amount\":-1e309}",
        "{\"amount\":1e-400}",
        "{\"amount\":-1e-400}",
        "{\"amount\":4.9e-324}",
        "{\"amount\":2.4e-324}",
        "{\"amount\":0.0000e999}",
        "{\"amount\":0.1e-99999999999999999999}",
        "{\"amount\":123456789012345678901234567890}",
        "{\"amount\":1.7976931348623158e308}",
        "{\"amount\":1.7976931348623159e308}",
        "{\"ratio\":1e39}",
        "{\"flag\":1}",
        "{\"flag\":0}",
        "{\"flag\":-0}",
        "{\"flag\":1.0}",
        "{\"flag\":\"true\"}",
        // Strings: escapes, surrogates, control characters, UTF-8.
        R"({"label":"a\"b\\c\/d\be\ff\ng\rh\ti"})",
        R"({"label":"\u0041\u00e9\u20AC\ud83c\udfb2\u0000"})",
        R"({"label":"\ud83c"})",
        R"({"label":"\ud83cx"})",
        R"({"label":"\ud83c\u0041"})",
        R"({"label":"\udfb2"})",
        R"({"label":"\u12"})",
        R"({"label":"\x41"})",
        R"({"label":"\U0041"})",
        "{\"label\":\"a\tb\"}",
        "{\"label\":\"\x7f\"}",
        "{\"label\":\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb2\"}",
        "{\"label\":\"\xc0\xaf\"}",
        "{\"label\":\"\xed\xa0\x80\"}",
        "{\"label\":\"\xf4\x90\x80\x80\"}",
        "{\"label\":\"\xe2\x82\"}",
        "{\"label\":\"\xff\"}",
        "{\"label\":\"open",
        R"({"amount":"Infinit\u0079"})",
        R"({"amount":"NaN:0x7ff8000000000001"})",
        // Keys: escaped names, duplicates (the last counts), nulls, unknown keys of any shape.
        R"({"sm\u0061ll":3})",
        R"({"small":1,"small":2})",
        R"({"small":1,"small":null})",
        R"({"small":"x","small":4})",
        R"({"small":4,"small":"x"})",
        R"({"nested":{"value":1},"nested":{"on":true}})",
        R"({"cells":[{"value":1},null,{"on":1}],"grid":[[1,2.5],null,[]]})",
        R"({"cells":[3]})",
        R"({"cells":[[]]})",
        R"({"grid":[[1,"x"]]})",
        R"({"grid":[{"a":1}]})",
        R"({"nested":[]})",
        R"({"extra":{"deep":[1,{"x":[true,false,null]}]},"flag":true})",
        R"({"":1,"label":"\u00e9"})",
        R"({"small":"\u0000"})",
        R"({"label":12.50})",
        R"({"label":{"a":1e2,"b":"\u00e9\n"}})",
    };
    for (const char* text : cases)
        ExpectSameReading(text);
    // Strings with an embedded NUL byte.
    ExpectSameReading(std::string("{\"label\":\"a\0b\"}", 14));
    // The object takes 14 characters, so a length of 15 keeps the zero byte that follows its
    // closing brace.
    ExpectSameReading(std::string("{\"label\":\"ab\"}\0", 15));
}

TEST(JsonText, DeepNestingAndLongInputsReadAsTheTreeDoes) {
    // nest(2) gives "[[]]": the text has twice as many characters as the depth.
    const auto nest = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    ExpectSameReading("{\"extra\":" + nest(400) + ",\"small\":5}");
    ExpectSameReading("{\"small\":" + nest(400) + "}");
    // Of the 800 characters 600 are kept, 400 opening and 200 closing, so 200 arrays are still
    // open when the brace arrives.
    ExpectSameReading("{\"extra\":" + nest(400).substr(0, 600) + "}");
    std::string many = "{\"label\":\"" + std::string(100000, 'x') + "\"";
    for (int i = 0; i < 5000; ++i)
        many += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    // The known field comes last, so the readers must pass 5000 unknown keys before they reach it.
    ExpectSameReading(many + ",\"small\":9}");
}

// Nesting far deeper than any record: the tree form would run out of stack
// copying it (an object holding it grows) or writing it into a message; the
// direct reader skips it, refuses it or names it without either.
TEST(JsonText, NestingTooDeepForTheTreeIsReadWithoutIt) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Only the direct reader is run on these texts. Outcome still writes back through the tree,
    // but what it writes is the Sample, which never holds the skipped value.
    EXPECT_EQ(Outcome("{\"extra\":" + deep + ",\"small\":5,\"label\":\"x\"}", true),
              R"({"flag":false,"small":5,"big":0,"ratio":0.0,"amount":0.0,"label":"x","cells":[],"grid":[],)"
              R"("nested":{"value":7,"on":false}})");
    // The message gives the depth in place of the value, which keeps it short however deep the
    // text goes.
    EXPECT_EQ(Outcome("{\"small\":" + deep + "}", true),
              "error: small: expected an integer, found array nested 100000 deep");
    // 100000 arrays are opened and 50000 closed before the brace. Only the first 20 characters of
    // the message are compared, which is why the expected text breaks off inside a word.
    EXPECT_EQ(Outcome("{\"a\":1,\"extra\":" + deep.substr(0, 150000) + "}", true).substr(0, 20),
              "error: not valid JSO");
}

// Every cut and single-byte change of a full record reads the same both ways.
TEST(JsonText, DamagedRecordsReadAsTheTreeDoes) {
    Sample s;
    s.flag = true;
    s.small = -17;
    s.big = 1234567890123;
    s.ratio = 0.25f;
    // NaN equals nothing, not even itself, so this field can only be checked through the written
    // text.
    s.amount = std::bit_cast<double>(std::uint64_t{0x7ff8000000000123});
    s.label = "Odo \xc3\xa9";
    s.cells = {std::make_shared<Cell>(Cell{3, true}), std::make_shared<Cell>()};
    s.grid = {{1e300, -2.5e-300}};
    const std::string text = engine::jsontext::WriteThroughTree(FieldsOf(s));
    // The undamaged text must first read back to itself; otherwise the loop could pass with both
    // readers refusing everything.
    ASSERT_EQ(Outcome(text, true), text);
    // Characters that carry JSON's structure, parts of numbers and literals, a blank, a control
    // character and the first byte of a two-byte UTF-8 sequence.
    const char replacements[] = {'"', '\\', '{', '}', '[', ']', ',',    ':',   '0',
                                 '9', '-',  'e', '.', 'n', ' ', '\x01', '\xc3'};
    for (std::size_t at = 0; at < text.size(); ++at) {
        ExpectSameReading(text.substr(0, at));
        for (char c : replacements) {
            // A new copy each time, so that a text differs from the good one in at most one byte.
            std::string damaged = text;
            damaged[at] = c;
            ExpectSameReading(damaged);
        }
    }
}

} // namespace
