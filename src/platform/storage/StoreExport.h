#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/StoreBackup.h"

namespace engine {

// The whole preference store as one JSON document, to move a saved game to
// another device or keep it elsewhere:
//
//   {"format": "presidium-save", "version": 1, "exported": "2027-01-02T08:30:00Z",
//    "entries": [{"key": "...", "type": "integer" | "real" | "text", "value": ...}, ...],
//    "checksum": "crc32:1a2b3c4d"}
//
// The checksum is the CRC-32 of the compact text of "entries" (as the reader
// writes it again), so a document re-indented by an editor still reads, while
// one whose entries changed does not. Reals that JSON cannot hold (infinities)
// are written as the text "Infinity" / "-Infinity".
namespace save_document {

inline constexpr const char* kFormat = "presidium-save";
inline constexpr int kVersion = 1;
// Larger documents are refused before they are read.
inline constexpr std::uintmax_t kMaxBytes = std::uintmax_t{64} << 20;

std::string Write(const backups::Entries& entries, std::string_view exportedAt);

// The entries of a document, checked whole before anything is returned:
// throws StoreError with a line for the player when the text is not JSON, not
// this game's document, of a newer version, damaged (the checksum) or holds
// an entry of the wrong shape.
backups::Entries Read(std::string_view text);

std::uint32_t Crc32(std::string_view bytes);

} // namespace save_document
} // namespace engine
