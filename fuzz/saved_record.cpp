// The saved progress record as the game reads it back from the store (JSON
// text) and from a saved file (CBOR): any bytes either parse into a record or
// throw JsonError. A record that parses writes out text that parses again to
// the same text, so nothing read is ever changed by the next save.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameData.h"
#include "platform/storage/Json.h"

namespace {

void RoundTrip(const GameData& record) {
    const std::string once = engine::ToJsonText(record);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        GameData record;
        engine::FromJsonText(text, record);
        Use(record);
        RoundTrip(record);
    } catch (const engine::JsonError&) {
    }
    try {
        GameData record;
        engine::FromCbor(std::vector<std::uint8_t>(data, data + size), record);
        Use(record);
        RoundTrip(record);
    } catch (const engine::JsonError&) {
    }
    return 0;
}
