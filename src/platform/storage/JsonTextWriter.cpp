// The record's compact text written field by field into one string, without
// building a tree first. Every form is the tree writer's, byte for byte: the
// doubles go through the same shortest-digits routine, strings get the same
// escapes. What the tree writer would refuse or overwrite is handed back to it.
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include <nlohmann/detail/conversions/to_chars.hpp>

#include "platform/storage/JsonText.h"

namespace engine::jsontext {
namespace {

// Thrown inside the writer only, to stop at once and let the tree writer take over.
struct HandOver {};

class DirectWriter final : public FieldVisitor {
  public:
    explicit DirectWriter(std::string& out) : out_(out) { levels_.push_back({false, 0, 0}); }

    bool Reading() const override { return false; }
    void Field(std::string_view name, bool& value) override {
        Key(name);
        out_.append(value ? "true" : "false");
    }
    void Field(std::string_view name, std::int32_t& value) override {
        Key(name);
        Integer(value);
    }
    void Field(std::string_view name, std::int64_t& value) override {
        Key(name);
        Integer(value);
    }
    void Field(std::string_view name, float& value) override {
        Key(name);
        if (std::isfinite(value))
            Number(static_cast<double>(value));
        else
            String(NonFiniteText(value));
    }
    void Field(std::string_view name, double& value) override {
        Key(name);
        if (std::isfinite(value))
            Number(value);
        else
            String(NonFiniteText(value));
    }
    void Field(std::string_view name, std::string& value) override {
        Key(name);
        String(value);
    }

    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) override {
        Key(name);
        out_.push_back('{');
        levels_.push_back({false, 0, keys_.size()});
        fields(*this);
        Close('}');
    }

    void List(std::string_view name, ListAccess& list) override {
        Key(name);
        out_.push_back('[');
        levels_.push_back({true, 0, keys_.size()});
        for (std::size_t i = 0, n = list.Size(); i < n; ++i)
            list.VisitElement(*this, i);
        Close(']');
    }

    void Finish() { out_.push_back('}'); }

  private:
    struct Level {
        bool array;
        std::size_t count;
        std::size_t firstKey; // into keys_: the members of this object
    };
    struct KeySpan {
        std::size_t at, size;
    };

    void Close(char bracket) {
        keys_.resize(levels_.back().firstKey);
        levels_.pop_back();
        out_.push_back(bracket);
    }

    // The separator and, in an object, the member's key. A member named twice
    // is overwritten in place by the tree writer; a missing or extra name is an
    // error there: both are left to it.
    void Key(std::string_view name) {
        Level& level = levels_.back();
        if (level.array != name.empty()) throw HandOver{};
        if (level.count++ > 0) out_.push_back(',');
        if (level.array) return;
        const std::size_t at = out_.size();
        String(name);
        const KeySpan key{at, out_.size() - at};
        const std::string_view written(out_.data() + at, key.size);
        for (std::size_t i = level.firstKey; i < keys_.size(); ++i)
            if (keys_[i].size == key.size &&
                std::string_view(out_.data() + keys_[i].at, keys_[i].size) == written)
                throw HandOver{};
        keys_.push_back(key);
        out_.push_back(':');
    }

    template <class I> void Integer(I value) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out_.append(buffer, end);
    }

    void Number(double value) {
        char buffer[64];
        char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(buffer, end);
    }

    void String(std::string_view text) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_.push_back('"');
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const auto* end = p + text.size();
        while (p < end) {
            // The common case: a run of printable ASCII copied at once.
            const auto* run = p;
            while (p < end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\')
                ++p;
            out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            if (p == end) break;
            const unsigned char c = *p;
            if (c >= 0x80) {
                const std::size_t length = Utf8SequenceLength(p, end);
                if (length == 0) throw HandOver{};
                out_.append(reinterpret_cast<const char*>(p), length);
                p += length;
                continue;
            }
            out_.push_back('\\');
            switch (c) {
            case '"':
                out_.push_back('"');
                break;
            case '\\':
                out_.push_back('\\');
                break;
            case '\b':
                out_.push_back('b');
                break;
            case '\f':
                out_.push_back('f');
                break;
            case '\n':
                out_.push_back('n');
                break;
            case '\r':
                out_.push_back('r');
                break;
            case '\t':
                out_.push_back('t');
                break;
            default:
                out_.append("u00");
                out_.push_back(kHex[c >> 4]);
                out_.push_back(kHex[c & 0xf]);
                break;
            }
            ++p;
        }
        out_.push_back('"');
    }

    std::string& out_;
    std::vector<Level> levels_;
    std::vector<KeySpan> keys_;
};

} // namespace

bool WriteDirect(const RecordFields& root, std::string& out) {
    out.push_back('{');
    DirectWriter writer(out);
    try {
        root(writer);
    } catch (const HandOver&) {
        return false;
    }
    writer.Finish();
    return true;
}

} // namespace engine::jsontext
