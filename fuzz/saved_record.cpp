// The saved progress record as the game reads it back from the store (JSON
// text) and from a saved file (CBOR): any bytes either parse into a record or
// throw JsonError. A record that parses writes out text that parses again to
// the same text, so nothing read is ever changed by the next save. The direct
// text reader and writer give exactly what the tree form gives: the same
// record or the same error for the same text, the same text for the record.
// The check a record passes when the game reads it leaves one that passes it
// again unchanged, and that still does once saved and read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameData.h"
#include "model/RecordCheck.h"
#include "platform/storage/Json.h"
#include "platform/storage/JsonText.h"

namespace {

engine::RecordFields FieldsOf(GameData& record) {
    return [&record](engine::FieldVisitor& v) { record.Visit(v); };
}

void RoundTrip(const GameData& record) {
    const std::string once = engine::ToJsonText(record);
    if (engine::jsontext::WriteThroughTree(FieldsOf(const_cast<GameData&>(record))) != once) std::abort();
    GameData again;
    engine::FromJsonText(once, again);
    if (engine::ToJsonText(again) != once) std::abort();
    const std::vector<std::uint8_t> cbor = engine::ToCbor(record);
    GameData fromCbor;
    engine::FromCbor(cbor, fromCbor);
    if (engine::ToJsonText(fromCbor) != once) std::abort();
}

// What the game derives from a record it has read: none of it may fault.
void Use(const GameData& record) {
    (void)record.ValueMax();
    (void)record.BoardFull();
    (void)record.Coin().Value();
}

// The reading of `text` as the tree form has it: the record's text or the error.
std::string TreeOutcome(std::string_view text) {
    GameData record;
    try {
        engine::jsontext::ReadThroughTree(text, FieldsOf(record));
    } catch (const engine::JsonError& e) {
        return std::string("error: ") + e.what();
    }
    return engine::ToJsonText(record);
}

// The tree form recurses on nesting; deep inputs are only read directly.
bool ShallowEnough(std::string_view text) {
    return std::count(text.begin(), text.end(), '[') + std::count(text.begin(), text.end(), '{') < 400;
}

// The levels of a theme the check is run for.
constexpr int kLevels = 24;

void Check(GameData& record) {
    (void)CheckRecord(record, kLevels);
    const std::string checked = engine::ToJsonText(record);
    if (!CheckRecord(record, kLevels).empty() || engine::ToJsonText(record) != checked) std::abort();
    GameData again;
    engine::FromJsonText(checked, again);
    if (!CheckRecord(again, kLevels).empty()) std::abort();
    if (again.board->Length() != static_cast<int>(GameData::kCellCount)) std::abort();
    Use(again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string direct;
    try {
        GameData record;
        engine::FromJsonText(text, record);
        Use(record);
        RoundTrip(record);
        direct = engine::ToJsonText(record);
        Check(record);
    } catch (const engine::JsonError& e) {
        direct = std::string("error: ") + e.what();
    }
    if (ShallowEnough(text) && direct != TreeOutcome(text)) std::abort();
    try {
        GameData record;
        engine::FromCbor(std::vector<std::uint8_t>(data, data + size), record);
        Use(record);
        RoundTrip(record);
        Check(record);
    } catch (const engine::JsonError&) {
    }
    return 0;
}
