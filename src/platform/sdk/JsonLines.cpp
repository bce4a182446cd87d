/*
 * Gives the SDK event logs their two shared steps: an append that is undone when it fails, and a
 * UTC time stamp with milliseconds.
 */
#include "platform/sdk/JsonLines.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

namespace engine::sdk_detail {

bool AppendLines(const std::filesystem::path& file, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            error = fmt::format("cannot create the folder {}: {}", file.parent_path().string(), ec.message());
            return false;
        }
    }
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) {
        error = fmt::format("cannot open {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    // The length to return to after a failed write; a negative value means it is unknown, and then
    // nothing is cut.
    const long before = std::ftell(f);
    const size_t written = std::fwrite(text.data(), 1, text.size(), f);
    // fwrite may only fill the stream's buffer, so the flush is what brings out errors such as a
    // full disk.
    bool ok = written == text.size() && std::fflush(f) == 0;
    const int cause = errno;
    // fclose stands first so that the stream is closed even when ok is already false.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        error = fmt::format("cannot write {}: {}", file.string(), std::strerror(cause ? cause : EIO));
        // No torn last line: the file goes back to what it was.
        if (before >= 0) fs::resize_file(file, static_cast<std::uintmax_t>(before), ec);
    }
    return ok;
}

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The remainder is the part below a second: 1714566896789 ms leaves 789.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1,
                       tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

} // namespace engine::sdk_detail
