#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/FieldVisitor.h"
#include "platform/storage/StoreError.h"

namespace engine {

// Records as compact JSON text: members in declaration order, no whitespace,
// doubles in the shortest form that reads back to the same bits.
//
// JSON has no form for NaN or the infinities, so a double (or float) whose bit
// pattern is not finite is written as a JSON string that carries its bits:
//   +infinity "Infinity", -infinity "-Infinity",
//   any NaN   "NaN:0x" + the 16 hex digits of its 64-bit pattern
//             (a float NaN: "NaN:0x" + 8 hex digits of its 32-bit pattern).
// The reader accepts these strings, plain "NaN" (the default quiet NaN) and
// any JSON number form for every numeric field; integer fields take only
// integral values in their range. Unknown keys are ignored (whatever their
// value, nested to any depth); missing or null keys leave a field at its
// default; of a key given twice the last counts; a leading UTF-8 byte-order
// mark is skipped. Text must be valid UTF-8 JSON, numbers within the doubles.

using RecordFields = std::function<void(FieldVisitor&)>;

std::string WriteJsonText(const RecordFields& root);
void ReadJsonText(std::string_view text, const RecordFields& root);
std::vector<std::uint8_t> WriteCbor(const RecordFields& root);
void ReadCbor(const std::vector<std::uint8_t>& bytes, const RecordFields& root);

template <class T> std::string ToJsonText(const T& record) {
    return WriteJsonText([&record](FieldVisitor& v) { VisitRecordFields(v, const_cast<T&>(record)); });
}

// Reads `text` into `record` (fields absent from the text keep their values).
// Throws JsonError naming the offending field.
template <class T> void FromJsonText(std::string_view text, T& record) {
    ReadJsonText(text, [&record](FieldVisitor& v) { VisitRecordFields(v, record); });
}

template <class T> T FromJsonText(std::string_view text) {
    T record{};
    FromJsonText(text, record);
    return record;
}

// The same fields as CBOR, the binary form of saved files.
template <class T> std::vector<std::uint8_t> ToCbor(const T& record) {
    return WriteCbor([&record](FieldVisitor& v) { VisitRecordFields(v, const_cast<T&>(record)); });
}

template <class T> void FromCbor(const std::vector<std::uint8_t>& bytes, T& record) {
    ReadCbor(bytes, [&record](FieldVisitor& v) { VisitRecordFields(v, record); });
}

} // namespace engine
