#pragma once
#include <filesystem>
#include <string>

namespace engine::sdk_detail {

// Appends `text` (whole lines) to `file`, creating the file and its folder as
// needed. All or nothing: a write that fails part-way is cut back to the old
// end of the file. On failure returns false with the cause in `error`.
bool AppendLines(const std::filesystem::path& file, const std::string& text, std::string& error);

// The moment now as "2024-05-01T12:34:56.789Z".
std::string UtcTimestamp();

} // namespace engine::sdk_detail
