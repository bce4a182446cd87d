#pragma once
// Internal to the storage library: the pieces shared by the tree form of
// records (CBOR, and the reference for every rule) and the direct text writer
// and reader that the store's hot path uses.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Json.h"

namespace engine::jsontext {

inline constexpr std::string_view kNaNPrefix = "NaN:0x";

std::string NonFiniteText(double d);
std::string NonFiniteText(float f);
std::optional<double> SpecialDouble(std::string_view text);
std::optional<float> SpecialFloat(std::string_view text);

// Length of the well-formed UTF-8 sequence starting at `p` (1 to 4), or 0 when
// the bytes there are not one (overlong forms, surrogates, beyond U+10FFFF,
// cut short by `end`).
std::size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end);

// Writes the record's text into `out`. False when the record does something
// the direct writer leaves to the tree writer (a field name used twice in one
// object, a name where a list element belongs or none where a member does,
// text that is not UTF-8): the caller then writes it through the tree, which
// gives the same text or the same error as always.
bool WriteDirect(const RecordFields& root, std::string& out);

// The tree form: builds the whole document, then writes or reads it.
std::string WriteThroughTree(const RecordFields& root);
void ReadThroughTree(std::string_view text, const RecordFields& root);
// Text the direct reader refused: throws the tree parser's error or, should
// that parser take it, reads it through the tree.
void ReadRefusedText(std::string_view text, const RecordFields& root);
// `span` is one JSON value; gives it as the tree form writes it (error messages).
std::string DumpValue(std::string_view span);

} // namespace engine::jsontext
