// The record's text read in one pass into a flat table of values (the
// members of an object or the elements of a list follow their container, each
// value knowing where its subtree ends), then visited field by field with look
// ups in that table. It accepts and refuses exactly what the tree parser does:
// the same grammar, UTF-8 and escape rules, a leading byte-order mark, the
// last of duplicate keys, any nesting depth; any text it refuses is handed to
// the tree parser, whose message (or, should it accept, whose reading) is used.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Chars.h"
#include "platform/storage/JsonText.h"

namespace engine::jsontext {
namespace {

// Unsigned holds integers written without a minus sign, up to 2^64 - 1, and Integer those written
// with one, so "-0" is Integer 0. The two booleans are separate kinds and need no payload.
enum class Kind : std::uint8_t { Null, False, True, Unsigned, Integer, Float, String, Object, Array };

// For {"a":[1,2],"b":3} the table is 0 object, 1 array, 2 and 3 its elements, 4 the value of "b".
// The array's next is 4 and the object's is 5, so stepping from 1 through next visits the object's
// members without entering the array.
struct Node {
    Kind kind = Kind::Null;
    bool keyEscaped = false;
    bool textEscaped = false;
    std::uint32_t keyBegin = 0, keyEnd = 0; // the member's key, inside its quotes
    std::uint32_t begin = 0, end = 0;       // the value's text (a string with its quotes)
    std::uint32_t next = 0;                 // the node after this value's subtree
    std::uint32_t count = 0;                // members or elements of a container
    // The kind says which member is meaningful: u for Unsigned, i for Integer, d for Float. For
    // the other kinds it stays at the zero set by Add.
    union {
        std::uint64_t u;
        std::int64_t i;
        double d;
    };
};

// Marks "no element" and also limits the text length in ReadJsonText. A value takes at least one
// character, so node indices stay below it as well.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at `p` (bounds checked by the caller), or -1.
int Hex4(const char* p) {
    int value = 0;
    for (int k = 0; k < 4; ++k) {
        const int h = HexValue(p[k]);
        if (h < 0) return -1;
        // Four digits fill at most 16 bits, so the result is never negative and -1 remains free to
        // signal an error.
        value = (value << 4) | h;
    }
    return value;
}

// The high bits go into the lead byte and six bits into each byte after it: U+20AC becomes E2 82
// AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The content of a string already checked by the tokenizer, escapes decoded.
void Unescape(std::string_view raw, std::string& out) {
    // Clearing first lets callers pass a reused buffer or the field itself. The buffer must not be
    // the memory raw points into.
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // Reading on without a bounds check relies on String having refused any backslash that
        // lacks a complete escape.
        const char e = raw[++i];
        switch (e) {
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            auto cp = static_cast<std::uint32_t>(Hex4(raw.data() + i + 1));
            i += 4;
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // i now stands on the last digit of the first half, so the backslash and u of the
                // second half are at i + 1 and i + 2 and its digits begin at i + 3. String has
                // already made sure the second half is there.
                const auto low = static_cast<std::uint32_t>(Hex4(raw.data() + i + 3));
                i += 6;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, cp);
            break;
        }
        default: // '"', '\\', '/'
            out.push_back(e);
            break;
        }
    }
}

// Fills the node table in text order. Open containers sit on an explicit stack of node indices
// instead of the call stack, so deep nesting costs memory only. Indices are kept because growing
// the table moves the nodes.
class Tokenizer {
  public:
    Tokenizer(std::string_view text, std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    bool Run() {
        // Only the start moves past the mark; offsets in the nodes still count from the beginning
        // of the whole text.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        SkipSpace();
        if (!Value(0, 0, false)) return false;
        // One round handles one step in the innermost open container: its closing bracket, or one
        // more member or element. A nested container opened here becomes the top of the stack for
        // the next round.
        while (!open_.empty()) {
            const std::uint32_t top = open_.back();
            SkipSpace();
            if (pos_ >= text_.size()) return false;
            const bool object = nodes_[top].kind == Kind::Object;
            const char close = object ? '}' : ']';
            const char c = text_[pos_];
            if (c == close) {
                ++pos_;
                nodes_[top].end = static_cast<std::uint32_t>(pos_);
                // Everything added since the container was opened belongs to it, so the current
                // table size is the index just past its subtree.
                nodes_[top].next = static_cast<std::uint32_t>(nodes_.size());
                open_.pop_back();
                continue;
            }
            // A comma is needed before every entry but the first. After a comma a value or key
            // must follow: in [1,] the closing bracket then reaches Value, which refuses it.
            if (nodes_[top].count > 0) {
                if (c != ',') return false;
                ++pos_;
                SkipSpace();
            }
            if (!object) {
                if (!Value(0, 0, false)) return false;
                continue;
            }
            if (pos_ >= text_.size() || text_[pos_] != '"') return false;
            bool escaped = false;
            const std::size_t keyBegin = pos_ + 1;
            if (!String(escaped)) return false;
            // String leaves pos_ past the closing quote, so one less is the end of the key without
            // its quotes.
            const std::size_t keyEnd = pos_ - 1;
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return false;
            ++pos_;
            SkipSpace();
            if (!Value(static_cast<std::uint32_t>(keyBegin), static_cast<std::uint32_t>(keyEnd), escaped))
                return false;
        }
        SkipSpace();
        // Anything but whitespace after the root value makes the text refused.
        return pos_ == text_.size();
    }

  private:
    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }

    Node& Add(Kind kind, std::uint32_t keyBegin, std::uint32_t keyEnd, bool keyEscaped) {
        // Counts the new value in its parent. A container is pushed on the stack only after this
        // call, so it does not count itself.
        if (!open_.empty()) ++nodes_[open_.back()].count;
        Node& node = nodes_.emplace_back();
        node.kind = kind;
        node.keyBegin = keyBegin;
        node.keyEnd = keyEnd;
        node.keyEscaped = keyEscaped;
        // Taken before the value is consumed, so Add has to run while pos_ is still on the value's
        // first character.
        node.begin = static_cast<std::uint32_t>(pos_);
        node.u = 0;
        return node;
    }

    void Done(Node& node) {
        node.end = static_cast<std::uint32_t>(pos_);
        // A scalar has just been appended as the last node, so next is simply its own index plus
        // one. Containers get theirs from Run when they close.
        node.next = static_cast<std::uint32_t>(nodes_.size());
    }

    bool Literal(std::string_view word) {
        // compare shortens the range at the end of the text, so a cut-off "tru" is unequal without
        // reading past the end. In "truex" the word matches and Run then stumbles over the x.
        if (text_.compare(pos_, word.size(), word) != 0) return false;
        pos_ += word.size();
        return true;
    }

    // A value at pos_: scalars whole, containers opened (closed by Run).
    bool Value(std::uint32_t keyBegin, std::uint32_t keyEnd, bool keyEscaped) {
        if (pos_ >= text_.size()) return false;
        switch (text_[pos_]) {
        case '{':
        case '[': {
            Node& node = Add(text_[pos_] == '{' ? Kind::Object : Kind::Array, keyBegin, keyEnd, keyEscaped);
            ++pos_;
            open_.push_back(static_cast<std::uint32_t>(nodes_.size() - 1));
            (void)node;
            return true;
        }
        case '"': {
            // The reference stays valid until Done because String and Number add no nodes.
            Node& node = Add(Kind::String, keyBegin, keyEnd, keyEscaped);
            bool escaped = false;
            if (!String(escaped)) return false;
            node.textEscaped = escaped;
            Done(node);
            return true;
        }
        case 't':
        case 'f':
        case 'n': {
            const char c = text_[pos_];
            Node& node = Add(c == 't'   ? Kind::True
                             : c == 'f' ? Kind::False
                                        : Kind::Null,
                             keyBegin, keyEnd, keyEscaped);
            if (!Literal(c == 't' ? "true" : c == 'f' ? "false" : "null")) return false;
            Done(node);
            return true;
        }
        default: {
            // The kind is provisional: Number sets the real one or fails, and a failure discards
            // the whole table.
            Node& node = Add(Kind::Null, keyBegin, keyEnd, keyEscaped);
            if (!Number(node)) return false;
            Done(node);
            return true;
        }
        }
    }

    // A string at pos_ (its opening quote); pos_ ends past the closing quote.
    bool String(bool& escaped) {
        const auto* data = reinterpret_cast<const unsigned char*>(text_.data());
        const auto* end = data + text_.size();
        const auto* p = data + pos_ + 1;
        for (;;) {
            // Runs quickly over plain ASCII and stops at a quote, a backslash, a control character
            // or the first byte of a longer sequence, each dealt with below.
            while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\')
                ++p;
            if (p >= end) return false;
            const unsigned char c = *p;
            if (c == '"') {
                pos_ = static_cast<std::size_t>(p + 1 - data);
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const std::size_t length = Utf8SequenceLength(p, end);
                if (length == 0) return false;
                p += length;
                continue;
            }
            // A backslash.
            escaped = true;
            if (++p >= end) return false;
            switch (*p) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                ++p;
                break;
            case 'u': {
                // p is on the u, so five bytes are needed: the letter and its four digits.
                if (end - p < 5) return false;
                const int cp = Hex4(reinterpret_cast<const char*>(p + 1));
                // A low surrogate may not come first. It is accepted only as the second half of a
                // pair, which the branch below consumes together with the first.
                if (cp < 0 || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
                p += 5;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (end - p < 6 || p[0] != '\\' || p[1] != 'u') return false;
                    const int low = Hex4(reinterpret_cast<const char*>(p + 2));
                    // Hex4's -1 for bad digits is below 0xDC00, so this test refuses it too.
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    p += 6;
                }
                break;
            }
            default:
                return false;
            }
        }
    }

    bool Digit(std::size_t at) const { return at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; integers that do not fit
    // 64 bits become doubles, doubles beyond the finite range are refused and
    // those below it read as zero, as the tree parser has them.
    bool Number(Node& node) {
        const std::size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (negative) ++pos_;
        if (!Digit(pos_)) return false;
        const std::size_t intStart = pos_;
        // A leading zero stands alone: "01" ends after the 0, and Run refuses the 1 because it
        // expects a comma, a bracket or the end there.
        if (text_[pos_] == '0')
            ++pos_;
        else
            while (Digit(pos_))
                ++pos_;
        const std::size_t intEnd = pos_;
        bool isFloat = false;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (!Digit(pos_)) return false;
            while (Digit(pos_))
                ++pos_;
            isFloat = true;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (!Digit(pos_)) return false;
            while (Digit(pos_))
                ++pos_;
            isFloat = true;
        }
        if (!isFloat) {
            std::uint64_t magnitude = 0;
            bool overflow = false;
            for (std::size_t k = intStart; k < intEnd; ++k) {
                const auto digit = static_cast<std::uint64_t>(text_[k] - '0');
                // Tests before multiplying, so nothing wraps. With 1844674407370955161 read so
                // far, a next digit 5 still fits and gives 2^64 - 1, while 6 counts as overflow
                // and the number becomes a double.
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                    overflow = true;
                    break;
                }
                magnitude = magnitude * 10 + digit;
            }
            if (!overflow && !negative) {
                node.kind = Kind::Unsigned;
                node.u = magnitude;
                return true;
            }
            constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63;
            if (!overflow && magnitude <= kMinMagnitude) {
                node.kind = Kind::Integer;
                // 2^63 has no positive int64 to negate, so the minimum is given directly. Smaller
                // magnitudes are converted and then negated.
                node.i = magnitude == kMinMagnitude ? std::numeric_limits<std::int64_t>::min()
                                                    : -static_cast<std::int64_t>(magnitude);
                return true;
            }
        }
        node.kind = Kind::Float;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        double value = 0;
        const auto result = ParseDouble(std::string_view(first, static_cast<std::size_t>(last - first)), value);
        if (result.ec == std::errc::result_out_of_range) {
            // An out-of-range result does not tell which end was passed. "1e400" has magnitude 1 +
            // 400 = 401 and is refused; "1e-400" has 1 - 400 = -399 and becomes zero with its sign
            // kept.
            if (DecimalMagnitude(intStart, intEnd) > 0) return false; // beyond the finite doubles
            value = negative ? -0.0 : 0.0;
        } else if (result.ec != std::errc() || first + result.used != last) {
            return false;
        }
        node.d = value;
        return true;
    }

    // Roughly the power of ten of the number just read (only its sign matters:
    // a number out of range is either far above 1 or far below it).
    long long DecimalMagnitude(std::size_t intStart, std::size_t intEnd) const {
        // Counts integer digits after leading zeros, or, when there are none, takes the zeros
        // after the point as negative: "0.001" starts from -2. The exponent is then added. pos_
        // must still be at the end of the number.
        long long magnitude = 0;
        std::size_t k = intStart;
        while (k < intEnd && text_[k] == '0')
            ++k;
        if (k < intEnd) {
            magnitude = static_cast<long long>(intEnd - k);
        } else if (intEnd < pos_ && text_[intEnd] == '.') {
            k = intEnd + 1;
            while (k < pos_ && text_[k] == '0')
                ++k;
            magnitude = -static_cast<long long>(k - intEnd - 1);
        }
        const std::size_t e = text_.find_first_of("eE", intEnd);
        // The search runs over the rest of the text, so an e found beyond the number, perhaps in a
        // later key, has to be ignored.
        if (e != std::string_view::npos && e < pos_) {
            std::size_t k2 = e + 1;
            const bool negativeExponent = text_[k2] == '-';
            if (text_[k2] == '+' || text_[k2] == '-') ++k2;
            // The running value is capped at a thousand million, so an exponent of any length
            // cannot overflow it.
            long long exponent = 0;
            for (; k2 < pos_; ++k2)
                exponent = std::min<long long>(exponent * 10 + (text_[k2] - '0'), 1'000'000'000);
            magnitude += negativeExponent ? -exponent : exponent;
        }
        return magnitude;
    }

    std::string_view text_;
    std::vector<Node>& nodes_;
    std::vector<std::uint32_t> open_;
    std::size_t pos_ = 0;
};

// Uses the library's own type names, so a root that is not an object gives the same message here
// as in ReadTree.
const char* TypeName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::False:
    case Kind::True:
        return "boolean";
    case Kind::Unsigned:
    case Kind::Integer:
    case Kind::Float:
        return "number";
    case Kind::String:
        return "string";
    case Kind::Object:
        return "object";
    case Kind::Array:
        return "array";
    }
    return "null";
}

// Answers field visits from the finished table, with the same rules and messages as JsonReader.
// current_ and element_ are node indices, element_ being kNone outside list elements. The table
// must not change while the reader lives, since Find returns pointers into it.
class FlatReader final : public FieldVisitor {
  public:
    FlatReader(std::string_view text, const std::vector<Node>& nodes) : text_(text), nodes_(nodes) {}

    bool Reading() const override { return true; }

    void Field(std::string_view name, bool& value) override {
        const Node* node = Find(name);
        if (!node) return;
        // True, false, 0 and 1 are accepted, and "-0", stored as Integer 0, reads as false. Floats
        // such as 1.0 are refused.
        if (node->kind == Kind::True || node->kind == Kind::False)
            value = node->kind == Kind::True;
        else if ((node->kind == Kind::Unsigned && node->u <= 1) ||
                 (node->kind == Kind::Integer && node->i == 0))
            value = node->u == 1;
        else
            Fail(name, "expected true or false", *node);
    }
    void Field(std::string_view name, std::int32_t& value) override { ReadInteger(name, value); }
    void Field(std::string_view name, std::int64_t& value) override { ReadInteger(name, value); }

    void Field(std::string_view name, float& value) override {
        const Node* node = Find(name);
        if (!node) return;
        if (const auto number = AsDouble(*node)) {
            value = static_cast<float>(*number);
            return;
        }
        if (node->kind == Kind::String) {
            if (auto special = SpecialFloat(Text(*node))) {
                value = *special;
                return;
            }
        }
        Fail(name, "expected a number", *node);
    }

    void Field(std::string_view name, double& value) override {
        const Node* node = Find(name);
        if (!node) return;
        if (const auto number = AsDouble(*node)) {
            value = *number;
            return;
        }
        if (node->kind == Kind::String) {
            if (auto special = SpecialDouble(Text(*node))) {
                value = *special;
                return;
            }
        }
        Fail(name, "expected a number", *node);
    }

    void Field(std::string_view name, std::string& value) override {
        const Node* node = Find(name);
        if (!node) return;
        if (node->kind != Kind::String) Fail(name, "expected a text", *node);
        const std::string_view raw = Raw(*node);
        // Most of the cost is avoided for text without escapes, which is copied straight from the
        // input; only flagged strings are decoded.
        if (node->textEscaped)
            Unescape(raw, value);
        else
            value.assign(raw);
    }

    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
        const Node* node = Find(name);
        if (!node) return;
        if (node->kind != Kind::Object) Fail(name, "expected an object", *node);
        // With kNone as element, an unnamed field inside the object counts as missing instead of
        // reading the list element around it.
        Scope scope(*this, Segment{name, 0}, Index(node), kNone);
        fields(*this);
    }

    void List(std::string_view name, ListAccess& list) override {
        const Node* node = Find(name);
        if (!node) return;
        if (node->kind != Kind::Array) Fail(name, "expected an array", *node);
        const std::uint32_t at = Index(node);
        Scope scope(*this, Segment{name, 0}, at, kNone);
        // count covers direct children only, nulls included, so the list size and the index i
        // agree with the array in the text.
        list.Reset(node->count);
        std::size_t i = 0;
        // Following next skips each element's own contents: in [[1,2],3] the walk goes from node 1
        // to node 4, giving indices 0 and 1.
        for (std::uint32_t child = at + 1; child < node->next; child = nodes_[child].next, ++i) {
            Scope element(*this, Segment{{}, i + 1}, at, child);
            if (nodes_[child].kind != Kind::Null) list.VisitElement(*this, i);
        }
    }

  private:
    // A step of the path named in error messages: a member name, or a list
    // position (index + 1; 0 for a name).
    struct Segment {
        // A borrowed view, valid because the segment is removed before the Record or List call
        // that received the name returns.
        std::string_view name;
        std::size_t index;
    };

    class Scope {
      public:
        // The old position is saved before the body replaces it and restored on leaving, also when
        // a field throws.
        Scope(FlatReader& r, Segment segment, std::uint32_t current, std::uint32_t element)
            : r_(r), current_(r.current_), element_(r.element_) {
            r_.path_.push_back(segment);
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
        FlatReader& r_;
        std::uint32_t current_;
        std::uint32_t element_;
    };

    std::uint32_t Index(const Node* node) const { return static_cast<std::uint32_t>(node - nodes_.data()); }
    std::string_view Raw(const Node& node) const {
        // Works for strings only: it cuts off the two quotes that begin and end include.
        return text_.substr(node.begin + 1, node.end - node.begin - 2);
    }
    // The view points either into the input or into scratch_. In the second case it lasts until
    // the next escaped string or key is decoded, so Find must be done before Text is called.
    std::string_view Text(const Node& node) {
        if (!node.textEscaped) return Raw(node);
        Unescape(Raw(node), scratch_);
        return scratch_;
    }

    bool KeyIs(const Node& node, std::string_view name) {
        const std::string_view raw = text_.substr(node.keyBegin, node.keyEnd - node.keyBegin);
        if (!node.keyEscaped) return raw == name;
        Unescape(raw, scratch_);
        return scratch_ == name;
    }

    // The value of a field, or null when it is missing or JSON null; of keys
    // given twice, the last counts.
    const Node* Find(std::string_view name) {
        const Node* found = nullptr;
        if (name.empty()) {
            if (element_ != kNone) found = &nodes_[element_];
        } else if (nodes_[current_].kind == Kind::Object) {
            const std::uint32_t end = nodes_[current_].next;
            // The walk does not stop at a match, so a later duplicate replaces an earlier one. The
            // null test comes after it: {"a":1,"a":null} counts as missing.
            for (std::uint32_t child = current_ + 1; child < end; child = nodes_[child].next)
                if (KeyIs(nodes_[child], name)) found = &nodes_[child];
        }
        return found && found->kind != Kind::Null ? found : nullptr;
    }

    static std::optional<double> AsDouble(const Node& node) {
        switch (node.kind) {
        case Kind::Unsigned:
            return static_cast<double>(node.u);
        case Kind::Integer:
            return static_cast<double>(node.i);
        case Kind::Float:
            return node.d;
        default:
            return std::nullopt;
        }
    }

    // A list position is stored as index + 1, so it is brought back here: "items", position 3 and
    // field "hp" give "items[2].hp". Unnamed segments are left out.
    std::string Path(std::string_view name) const {
        std::string path;
        for (const auto& segment : path_) {
            const std::string text =
                segment.index ? fmt::format("[{}]", segment.index - 1) : std::string(segment.name);
            if (text.empty()) continue;
            if (!path.empty() && text.front() != '[') path += '.';
            path += text;
        }
        if (!name.empty()) {
            if (!path.empty()) path += '.';
            path += name;
        }
        return path.empty() ? std::string("(record)") : path;
    }

    [[noreturn]] void Fail(std::string_view name, std::string_view what, const Node& node) const {
        throw JsonError(fmt::format("{}: {}, found {}", Path(name), what, Found(node)));
    }

    // The offending value as the tree writes it; one nested too deep to be
    // written back safely is described instead.
    std::string Found(const Node& node) const {
        // Measures nesting by scanning the value's text, so nothing recurses before the depth is
        // known. {"a":[1]} gives 2.
        int depth = 0, deepest = 0;
        const std::string_view span = text_.substr(node.begin, node.end - node.begin);
        bool inString = false;
        for (std::size_t k = 0; k < span.size(); ++k) {
            const char c = span[k];
            if (inString) {
                // The character after a backslash is passed over, so an escaped quote does not end
                // the string and brackets inside strings are not counted.
                if (c == '\\')
                    ++k;
                else if (c == '"')
                    inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '{' || c == '[') {
                deepest = std::max(deepest, ++depth);
            } else if (c == '}' || c == ']') {
                --depth;
            }
        }
        // A depth of 512 is still printed in full; from 513 on only the type and the depth are
        // given.
        if (deepest > kDeepestFound) return fmt::format("{} nested {} deep", TypeName(node.kind), deepest);
        return DumpValue(span);
    }
    static constexpr int kDeepestFound = 512;

    template <class I> void ReadInteger(std::string_view name, I& value) {
        const Node* node = Find(name);
        if (!node) return;
        constexpr auto lo = std::numeric_limits<I>::min();
        constexpr auto hi = std::numeric_limits<I>::max();
        // Both sides are compared as unsigned 64-bit values, so 18446744073709551615 is seen as
        // too large and not as -1.
        if (node->kind == Kind::Unsigned) {
            if (node->u <= static_cast<std::uint64_t>(hi)) {
                value = static_cast<I>(node->u);
                return;
            }
        } else if (node->kind == Kind::Integer) {
            if (node->i >= lo && node->i <= hi) {
                value = static_cast<I>(node->i);
                return;
            }
        } else if (node->kind == Kind::Float) {
            // Any number form is accepted (5.0, 5e0) as long as it names an integer in range.
            const double d = node->d;
            // A fraction is reported as not an integer, whereas a whole number that is too large,
            // such as 1e30, falls through to the range message at the end.
            if (!std::isfinite(d) || d != std::trunc(d)) Fail(name, "expected an integer", *node);
            // -lo is a power of two, exact as a double.
            if (d >= static_cast<double>(lo) && d < -static_cast<double>(lo)) {
                // The conversion is defined only for values within the type, so it follows the
                // range test.
                value = static_cast<I>(d);
                return;
            }
        } else {
            Fail(name, "expected an integer", *node);
        }
        Fail(name, "integer out of range", *node);
    }

    std::string_view text_;
    const std::vector<Node>& nodes_;
    std::uint32_t current_ = 0;
    std::uint32_t element_ = kNone;
    std::vector<Segment> path_;
    std::string scratch_;
};

} // namespace

} // namespace engine::jsontext

namespace engine {

void ReadJsonText(std::string_view text, const RecordFields& root) {
    // Offsets are 32-bit; a text beyond that (no store holds one) takes the tree's way.
    if (text.size() >= jsontext::kNone) return jsontext::ReadThroughTree(text, root);
    std::vector<jsontext::Node> nodes;
    // Guesses one node for every eight bytes, so 800 bytes reserve 108. The cap keeps large texts
    // from reserving a huge table in advance; beyond it the vector grows as needed.
    nodes.reserve(std::min<std::size_t>(text.size() / 8 + 8, 4096));
    // The whole text is checked before root runs, so malformed text leaves the record untouched. A
    // wrong field type is found only during the visit, when earlier fields may already be
    // assigned.
    if (!jsontext::Tokenizer(text, nodes).Run()) return jsontext::ReadRefusedText(text, root);
    // Node 0 exists and is the root value, because Run succeeds only after adding one.
    if (nodes[0].kind != jsontext::Kind::Object)
        throw JsonError(
            fmt::format("(record): expected an object, found {}", jsontext::TypeName(nodes[0].kind)));
    jsontext::FlatReader reader(text, nodes);
    root(reader);
}

} // namespace engine
