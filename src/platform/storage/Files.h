#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Replaces `path` with `bytes` so that a crash leaves either the old file or
// the new one, never a torn mix: the bytes go to a temporary file beside it,
// are flushed, and the temporary file is renamed over `path`.
// Throws StoreError naming the file and the cause.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The whole file, or none when it does not exist. Throws StoreError when it
// exists but cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);

// The folder of the running program's executable, or none when the system
// does not say where it is.
std::optional<std::filesystem::path> ExecutableDir();

} // namespace engine
