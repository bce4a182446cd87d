/*
 * Turns a list of preference entries into one JSON text and back again. Write builds the entry
 * array, sums it and wraps both in the document. Read works in a fixed order: size, nesting depth,
 * parse, format, version, checksum, then the entries one by one, so later steps can rely on what
 * earlier ones established. Faults in the text end in a StoreError, and a caller gets the whole
 * list or nothing. Both directions use ChecksumText, which is what makes the two sums comparable.
 */
#include "platform/storage/StoreExport.h"

#include <array>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::save_document {
namespace {

using json = nlohmann::ordered_json;

// Member order counts, since ordered_json keeps it: an entry with "value" moved before "type"
// gives another sum. Invalid UTF-8 is replaced exactly as in Write's final dump; otherwise the
// text read back would not sum to the same number.
std::string ChecksumText(const json& entries) {
    return fmt::format("crc32:{:08x}", Crc32(entries.dump(-1, ' ', false, json::error_handler_t::replace)));
}

// Being [[noreturn]], it lets ReadValue end on a refusal without a return value.
[[noreturn]] void Refuse(const std::string& why) {
    throw StoreError(why);
}

// Follows the parser's events without building anything, as far as the
// nesting stays within kDeepest.
struct DepthCheck {
    // Document, list and entry use three levels, which leaves five to spare; the ninth opening
    // bracket is the first one refused.
    static constexpr int kDeepest = 8;
    int depth = 0;
    bool tooDeep = false;
    bool Open() {
        // Returning false stops sax_parse at once, so tooDeep keeps its true value and Read can
        // tell this case from a syntax error.
        tooDeep = ++depth > kDeepest;
        return !tooDeep;
    }
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(json::string_t&) { return true; }
    bool end_object() { return --depth, true; }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// Converts one entry by its declared type, not by the JSON type found, so 5 under "real" becomes
// 5.0 while 5.0 under "integer" is refused. The key serves only the messages.
PrefValue ReadValue(const json& entry, const std::string& key) {
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || !type->is_string() || value == entry.end())
        Refuse(fmt::format("the entry \"{}\" has no type or value", key));
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "integer") {
        if (!value->is_number_integer()) Refuse(fmt::format("the entry \"{}\" is not a whole number", key));
        // The parser stores non-negative integers as unsigned. 9223372036854775808, one above the
        // int64 maximum, would turn negative in the conversion below, so it is refused first.
        if (value->is_number_unsigned() && value->get<std::uint64_t>() >
                                               static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Refuse(fmt::format("the entry \"{}\" is out of range", key));
        return value->get<std::int64_t>();
    }
    if (t == "real") {
        if (value->is_number()) return value->get<double>();
        // Only the two spellings Write produces are accepted; any other text, "NaN" included,
        // falls through to the refusal.
        if (value->is_string()) {
            const std::string& s = value->get_ref<const std::string&>();
            if (s == "Infinity") return std::numeric_limits<double>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
        }
        Refuse(fmt::format("the entry \"{}\" is not a number", key));
    }
    if (t == "text") {
        if (!value->is_string()) Refuse(fmt::format("the entry \"{}\" is not text", key));
        return value->get<std::string>();
    }
    Refuse(fmt::format("the entry \"{}\" has the unknown type \"{}\"", key, t));
}

} // namespace

// Works a byte at a time through a table built on the first call. The register starts with all
// bits set and is inverted at the end, so empty input gives 0 and "123456789" gives cbf43926.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Eight shifts carry one byte out of the register, folding the constant in whenever a
            // set bit drops off. For i = 128, seven shifts leave 1 and the eighth gives t[128] =
            // 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Write(const backups::Entries& entries, std::string_view exportedAt) {
    json list = json::array();
    for (const auto& [key, value] : entries) {
        json e = json::object();
        e["key"] = key;
        switch (KindOf(value)) {
        case PrefKind::Integer:
            e["type"] = "integer";
            e["value"] = std::get<std::int64_t>(value);
            break;
        case PrefKind::Real: {
            const double d = std::get<double>(value);
            e["type"] = "real";
            // JSON has no infinities and the library would dump them as null, hence the text form.
            // For NaN, the continue leaves the switch and moves the loop on, so the entry is never
            // pushed.
            if (std::isfinite(d))
                e["value"] = d;
            else if (!std::isnan(d))
                e["value"] = d > 0 ? "Infinity" : "-Infinity";
            else
                continue; // the store keeps no NaN either
            break;
        }
        case PrefKind::Text:
            e["type"] = "text";
            e["value"] = std::get<std::string>(value);
            break;
        }
        list.push_back(std::move(e));
    }
    json doc = json::object();
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["exported"] = std::string(exportedAt);
    // Must come before the next line, which moves the list away and would leave nothing to sum.
    doc["checksum"] = ChecksumText(list);
    doc["entries"] = std::move(list);
    // Invalid UTF-8 in a text entry is replaced rather than refused: records are JSON text already.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

backups::Entries Read(std::string_view text) {
    if (text.size() > kMaxBytes) Refuse("it is far too large to be a saved game");
    // A saved game is three levels deep (document, entries, entry); a value nested far deeper is
    // refused before the document is built, as the checksum's walk over the entries would exhaust
    // the stack on it.
    DepthCheck depth;
    if (!json::sax_parse(text.begin(), text.end(), &depth)) {
        if (depth.tooDeep) Refuse("it is not a Presidium saved game (nested far deeper than one)");
        Refuse("it is not a Presidium saved game (not JSON text, or cut short)");
    }
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception&) {
        Refuse("it is not a Presidium saved game (not JSON text, or cut short)");
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        Refuse("it is not a Presidium saved game (no \"format\": \"presidium-save\")");
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() < 1)
        Refuse("it has no valid format version");
    // Checked ahead of the list and checksum, so a document of a later format is reported as such
    // even if its entries are laid out differently.
    if (version->get<std::int64_t>() > kVersion)
        Refuse(fmt::format("it was written by a newer version of the game (format {}, this game reads up to {})",
                           version->dump(), kVersion));
    const auto list = doc.find("entries");
    if (list == doc.end() || !list->is_array()) Refuse("it has no list of entries");
    const auto checksum = doc.find("checksum");
    if (checksum == doc.end() || !checksum->is_string()) Refuse("it has no checksum");
    // The sum is taken over the parsed values written out again, not over the original characters:
    // 1.50 in the text is dumped as 1.5 and still matches.
    if (checksum->get_ref<const std::string&>() != ChecksumText(*list))
        Refuse("it is damaged (its checksum does not match its entries)");

    backups::Entries entries;
    std::set<std::string, std::less<>> keys;
    for (const json& e : *list) {
        // The contains test has to precede e["key"], because e is const and indexing a const
        // object by an absent key is not allowed.
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string()) Refuse("an entry has no key");
        const std::string key = e["key"].get<std::string>();
        if (key.empty()) Refuse("an entry has an empty key");
        // insert reports false for a key already seen, so a repeated key is refused instead of one
        // value silently winning.
        if (!keys.insert(key).second) Refuse(fmt::format("the entry \"{}\" is there twice", key));
        entries.emplace_back(key, ReadValue(e, key));
    }
    // An empty list can carry a correct checksum. It is refused here because backups::ReplaceAll,
    // given no entries, would empty the store.
    if (entries.empty()) Refuse("it holds no saved game (no entries)");
    return entries;
}

} // namespace engine::save_document
