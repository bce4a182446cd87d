/*
 * Turns records into JSON text or CBOR and back by way of an nlohmann ordered_json tree. A record
 * is a callback that presents its fields to a FieldVisitor: the writer puts them into the tree,
 * the reader looks them up there and assigns them. Both track the container they are in, moving
 * down for nested records and lists and back up afterwards. WriteJsonText tries the direct writer
 * first and falls back to the tree when that declines, while ReadRefusedText handles text the
 * direct reader turned down.
 */
#include "platform/storage/Json.h"

#include "platform/core/BitCast.h"
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/storage/JsonText.h"

namespace engine {
namespace jsontext {

// Expects a value that is not finite: whatever is not an infinity is written as a NaN. The zero
// padding matters because SpecialDouble takes exactly 16 digits; the usual quiet NaN comes out as
// "NaN:0x7ff8000000000000".
std::string NonFiniteText(double d) {
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}{:016x}", kNaNPrefix, engine::BitCast<std::uint64_t>(d));
}

// Works on the float's own 32 bits rather than widening it first, so the NaN payload is kept. With
// 8 digits, as in "NaN:0x7fc00000", the text suits SpecialFloat and is refused by SpecialDouble.
std::string NonFiniteText(float f) {
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}{:08x}", kNaNPrefix, engine::BitCast<std::uint32_t>(f));
}

namespace {
// Parses the hex digits of a NaN text; only exact-width lower or upper hex.
bool ParseHexBits(std::string_view digits, std::size_t width, std::uint64_t& bits) {
    if (digits.size() != width) return false;
    // A bad digit ends the loop with a partial value here, so callers may use bits only after a
    // true result.
    bits = 0;
    for (char c : digits) {
        int nibble;
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        else
            return false;
        // Each digit moves the earlier ones up four bits: "7f" gives 7, then 7 * 16 + 15 = 127.
        // Widths above 16 would push the first digits out.
        bits = (bits << 4) | static_cast<std::uint64_t>(nibble);
    }
    return true;
}

} // namespace

std::optional<double> SpecialDouble(std::string_view text) {
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    std::uint64_t bits = 0;
    if (text.starts_with(kNaNPrefix) && ParseHexBits(text.substr(kNaNPrefix.size()), 16, bits)) {
        double d = engine::BitCast<double>(bits);
        // Bits that are not a NaN are refused even behind the NaN prefix: "NaN:0x3ff0000000000000"
        // holds the pattern of 1.0, so the result is none and the reader reports the field.
        if (std::isnan(d)) return d;
    }
    return std::nullopt;
}

std::optional<float> SpecialFloat(std::string_view text) {
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    std::uint64_t bits = 0;
    if (text.starts_with(kNaNPrefix) && ParseHexBits(text.substr(kNaNPrefix.size()), 8, bits)) {
        float f = engine::BitCast<float>(static_cast<std::uint32_t>(bits));
        if (std::isnan(f)) return f;
    }
    return std::nullopt;
}

// Needs p < end, since the first byte is read unchecked; later bytes are checked against end by
// cont. The first byte selects the length and, for a few values, a narrower range for the second
// byte.
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = *p;
    if (c < 0x80) return 1;
    const auto avail = static_cast<std::size_t>(end - p);
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < avail && p[i] >= lo && p[i] <= hi;
    };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    // A second byte below 0xA0 would encode something under U+0800, which fits in two bytes and is
    // therefore overlong. The 0x90 bound after 0xF0 does the same for U+10000.
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    // ED A0 80 would decode to U+D800, the first surrogate, so the second byte stops at 0x9F.
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    // F4 90 80 80 would be U+110000, one past the last code point, hence the limit of 0x8F.
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

namespace {

using nlohmann::ordered_json;

class JsonWriter final : public FieldVisitor {
  public:
    explicit JsonWriter(ordered_json& root) : current_(&root) {}

    bool Reading() const override { return false; }
    void Field(std::string_view name, bool& value) override { Put(name, value); }
    void Field(std::string_view name, std::int32_t& value) override { Put(name, value); }
    void Field(std::string_view name, std::int64_t& value) override { Put(name, value); }
    // Widening a finite float to double is exact, so narrowing it on reading gives the same float
    // back. Non-finite values go through the float overload to keep the 32-bit pattern.
    void Field(std::string_view name, float& value) override {
        if (std::isfinite(value))
            Put(name, static_cast<double>(value));
        else
            Put(name, NonFiniteText(value));
    }
    void Field(std::string_view name, double& value) override {
        if (std::isfinite(value))
            Put(name, value);
        else
            Put(name, NonFiniteText(value));
    }
    void Field(std::string_view name, std::string& value) override { Put(name, value); }

    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
        ordered_json& child = Put(name, ordered_json::object());
        Descend(child, [&] { fields(*this); });
    }

    // The elements are visited while the new array is current, so their unnamed fields are
    // appended to it in index order.
    void List(std::string_view name, ListAccess& list) override {
        ordered_json& child = Put(name, ordered_json::array());
        Descend(child, [&] {
            for (std::size_t i = 0, n = list.Size(); i < n; ++i)
                list.VisitElement(*this, i);
        });
    }

  private:
    // An empty name means a list element and appends; any other name sets a member, and a repeated
    // name overwrites the earlier value in its old place. A name used inside an array, or none
    // inside an object, makes the library throw, which WriteThroughTree turns into a JsonError.
    template <class V> ordered_json& Put(std::string_view name, V&& value) {
        if (name.empty()) {
            current_->push_back(std::forward<V>(value));
            return current_->back();
        }
        ordered_json& slot = (*current_)[std::string(name)];
        slot = std::forward<V>(value);
        return slot;
    }

    // The child reference and the saved pointer stay valid because the body changes only what lies
    // inside the child. Adding a sibling could move the child in memory, and that happens only
    // after the body has returned.
    template <class F> void Descend(ordered_json& child, F&& body) {
        ordered_json* saved = current_;
        current_ = &child;
        body();
        current_ = saved;
    }

    ordered_json* current_;
};

// Named fields are looked up in current_, unnamed ones are taken from element_, which is set only
// while a list element is visited. The tree must outlive the reader, which keeps pointers into it.
class JsonReader final : public FieldVisitor {
  public:
    explicit JsonReader(const ordered_json& root) : current_(&root) {}

    bool Reading() const override { return true; }

    void Field(std::string_view name, bool& value) override {
        const ordered_json* node = Find(name);
        if (!node) return;
        // The integers 0 and 1 are accepted as well as true and false. A float such as 1.0 is not,
        // nor is any other integer.
        if (node->is_boolean())
            value = node->get<bool>();
        else if (node->is_number_integer() &&
                 (node->get<std::int64_t>() == 0 || node->get<std::int64_t>() == 1))
            value = node->get<std::int64_t>() == 1;
        else
            Fail(name, "expected true or false", *node);
    }
    void Field(std::string_view name, std::int32_t& value) override { ReadInteger(name, value); }
    void Field(std::string_view name, std::int64_t& value) override { ReadInteger(name, value); }

    void Field(std::string_view name, float& value) override {
        const ordered_json* node = Find(name);
        if (!node) return;
        if (node->is_number()) {
            value = static_cast<float>(node->get<double>());
            return;
        }
        if (node->is_string()) {
            const auto& text = node->get_ref<const std::string&>();
            if (auto special = SpecialFloat(text)) {
                value = *special;
                return;
            }
        }
        Fail(name, "expected a number", *node);
    }

    void Field(std::string_view name, double& value) override {
        const ordered_json* node = Find(name);
        if (!node) return;
        if (node->is_number()) {
            value = node->get<double>();
            return;
        }
        if (node->is_string()) {
            const auto& text = node->get_ref<const std::string&>();
            if (auto special = SpecialDouble(text)) {
                value = *special;
                return;
            }
        }
        Fail(name, "expected a number", *node);
    }

    void Field(std::string_view name, std::string& value) override {
        const ordered_json* node = Find(name);
        if (!node) return;
        if (!node->is_string()) Fail(name, "expected a text", *node);
        value = node->get<std::string>();
    }

    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
        const ordered_json* node = Find(name);
        if (!node) return;
        if (!node->is_object()) Fail(name, "expected an object", *node);
        // The null element makes an unnamed field inside the object count as missing instead of
        // picking up the list element around it.
        Scope scope(*this, name, node, nullptr);
        fields(*this);
    }

    void List(std::string_view name, ListAccess& list) override {
        const ordered_json* node = Find(name);
        if (!node) return;
        if (!node->is_array()) Fail(name, "expected an array", *node);
        Scope scope(*this, name, node, nullptr);
        // The list takes its final size before any element is visited. Null elements are then
        // skipped and keep whatever Reset gave them.
        list.Reset(node->size());
        for (std::size_t i = 0; i < node->size(); ++i) {
            Scope element(*this, fmt::format("[{}]", i), current_, &(*node)[i]);
            if (!element_->is_null()) list.VisitElement(*this, i);
        }
    }

  private:
    // Moves the reader into a nested object or list element for the life of the scope.
    class Scope {
      public:
        // The old position is copied in the initialisers, before the body overwrites it. The
        // destructor puts it back even when a field throws, so nested scopes unwind in reverse
        // order.
        Scope(JsonReader& r, std::string_view segment, const ordered_json* current,
              const ordered_json* element)
            : r_(r), current_(r.current_), element_(r.element_) {
            r_.path_.emplace_back(segment);
            r_.current_ = current;
            r_.element_ = element;
        }
        ~Scope() {
            r_.path_.pop_back();
            r_.current_ = current_;
            r_.element_ = element_;
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        JsonReader& r_;
        const ordered_json* current_;
        const ordered_json* element_;
    };

    // The node of a field, or null when it is missing or JSON null.
    const ordered_json* Find(std::string_view name) const {
        const ordered_json* node = nullptr;
        if (name.empty()) {
            node = element_;
        } else if (current_->is_object()) {
            auto it = current_->find(std::string(name));
            if (it != current_->end()) node = &*it;
        }
        // JSON null counts as missing, so the caller's value is left as it was.
        return node && !node->is_null() ? node : nullptr;
    }

    // Builds names such as "items[2].hp" from the segments "items", "[2]" and "" plus the field
    // "hp". The empty segment comes from a record that is itself a list element; it is skipped,
    // and an index gets no dot before it.
    std::string Path(std::string_view name) const {
        std::string path;
        for (const auto& segment : path_) {
            if (segment.empty()) continue;
            if (!path.empty() && segment.front() != '[') path += '.';
            path += segment;
        }
        if (!name.empty()) {
            if (!path.empty()) path += '.';
            path += name;
        }
        return path.empty() ? std::string("(record)") : path;
    }

    [[noreturn]] void Fail(std::string_view name, std::string_view what, const ordered_json& node) const {
        throw JsonError(fmt::format("{}: {}, found {}", Path(name), what, node.dump()));
    }

    template <class I> void ReadInteger(std::string_view name, I& value) {
        const ordered_json* node = Find(name);
        if (!node) return;
        constexpr auto lo = std::numeric_limits<I>::min();
        constexpr auto hi = std::numeric_limits<I>::max();
        // Must be tested before is_number_integer, which is true for unsigned values too. Read as
        // int64, 18446744073709551615 would turn into -1 and pass the range check.
        if (node->is_number_unsigned()) {
            auto u = node->get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(hi)) {
                value = static_cast<I>(u);
                return;
            }
        } else if (node->is_number_integer()) {
            auto s = node->get<std::int64_t>();
            if (s >= lo && s <= hi) {
                value = static_cast<I>(s);
                return;
            }
        } else if (node->is_number_float()) {
            // Any number form is accepted (5.0, 5e0) as long as it names an integer in range.
            double d = node->get<double>();
            // CBOR can carry real NaN and infinite floats, which JSON text cannot, so finiteness
            // is checked here before the fraction.
            if (!std::isfinite(d) || d != std::trunc(d)) Fail(name, "expected an integer", *node);
            // -lo is a power of two, exact as a double.
            if (d >= static_cast<double>(lo) && d < -static_cast<double>(lo)) {
                // Converting a double outside the target's range is undefined, so the range test
                // has to come first. For int32 it admits -2147483648.0 and stops short of
                // 2147483648.0.
                value = static_cast<I>(d);
                return;
            }
        } else {
            Fail(name, "expected an integer", *node);
        }
        Fail(name, "integer out of range", *node);
    }

    const ordered_json* current_;
    const ordered_json* element_ = nullptr;
    std::vector<std::string> path_;
};

ordered_json BuildTree(const RecordFields& root) {
    // Starting from an object makes a record without fields come out as {} and not as null.
    ordered_json tree = ordered_json::object();
    JsonWriter writer(tree);
    root(writer);
    return tree;
}

void ReadTree(const ordered_json& tree, const RecordFields& root) {
    if (!tree.is_object())
        throw JsonError(fmt::format("(record): expected an object, found {}", tree.type_name()));
    JsonReader reader(tree);
    root(reader);
}

} // namespace

// Library errors from building the tree and from dump, which refuses text that is not UTF-8, both
// leave as JsonError.
std::string WriteThroughTree(const RecordFields& root) {
    try {
        return BuildTree(root).dump();
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(fmt::format("cannot write the record as JSON: {}", e.what()));
    }
}

void ReadThroughTree(std::string_view text, const RecordFields& root) {
    ordered_json tree;
    try {
        // Only parsing is inside the try, so an error about a field keeps its own message and is
        // not reported as bad JSON.
        tree = ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(fmt::format("not valid JSON: {}", e.what()));
    }
    ReadTree(tree, root);
}

namespace {
// Follows the parser's events without building anything: the grammar, number
// and string checks and the error message of the tree parser, at any depth.
struct SyntaxCheck {
    using number_integer_t = ordered_json::number_integer_t;
    using number_unsigned_t = ordered_json::number_unsigned_t;
    using number_float_t = ordered_json::number_float_t;
    using string_t = ordered_json::string_t;
    using binary_t = ordered_json::binary_t;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    // The parser reports syntax errors and numbers too large for a double through this one call,
    // so it takes their common base class. Returning false stops the parse, and the message is
    // copied because the exception does not outlive the call.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        message = e.what();
        return false;
    }
    std::string message;
};
} // namespace

void ReadRefusedText(std::string_view text, const RecordFields& root) {
    SyntaxCheck check;
    if (!ordered_json::sax_parse(text.begin(), text.end(), &check))
        throw JsonError(fmt::format("not valid JSON: {}", check.message));
    // The tree parser takes text the direct reader refused: its reading stands.
    ReadThroughTree(text, root);
}

// Reprinting the value drops its whitespace, so "[1, 2]" is shown as "[1,2]", just as JsonReader
// shows it with node.dump(). The span has to be one complete, valid value, otherwise the library's
// exception escapes.
std::string DumpValue(std::string_view span) {
    return ordered_json::parse(span.begin(), span.end()).dump();
}

} // namespace jsontext

std::string WriteJsonText(const RecordFields& root) {
    // The size of the last record written is a good guess for the next.
    static thread_local std::size_t lastSize = 0;
    std::string out;
    out.reserve(lastSize + 16);
    // When the direct writer declines, its partial output is dropped and root runs again from the
    // start, so the callback must be repeatable. lastSize then keeps its earlier value.
    if (!jsontext::WriteDirect(root, out)) return jsontext::WriteThroughTree(root);
    lastSize = out.size();
    return out;
}

// Shares BuildTree with the JSON form, so non-finite numbers are strings in CBOR too and ReadCbor
// decodes them through the same reader.
std::vector<std::uint8_t> WriteCbor(const RecordFields& root) {
    return jsontext::ordered_json::to_cbor(jsontext::BuildTree(root));
}

void ReadCbor(const std::vector<std::uint8_t>& bytes, const RecordFields& root) {
    jsontext::ordered_json tree;
    try {
        tree = jsontext::ordered_json::from_cbor(bytes);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(fmt::format("not valid CBOR: {}", e.what()));
    }
    jsontext::ReadTree(tree, root);
}

} // namespace engine
