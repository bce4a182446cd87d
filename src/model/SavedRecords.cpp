/*
 * Copies a damaged preference record to its own file beside the saved data and logs the fault. It
 * neither changes nor deletes the stored record. The returned path is empty when this text was
 * handled before, when there is no data directory or when the copy fails.
 */
#include "model/SavedRecords.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/PrefsStore.h"

namespace {

// Keys come from content; only plain characters reach a file name.
std::string FileSafe(const std::string& key) {
    // "a/b" becomes "a_b", so a key cannot name another directory.
    std::string out = key;
    for (char& c : out) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (!plain) c = '_';
    }
    // A name of dots alone, such as "..", gets a leading underscore.
    if (out.empty() || out.find_first_not_of('.') == std::string::npos) out = "_" + out;
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

} // namespace

std::string QuarantineRecord(const std::string& key, const std::string& fault) {
    const std::string text = IPlayerPrefs::GetString(key, "");
    const std::filesystem::path dir = IPlayerPrefs::Store().DataDir();
    // One copy and one report per damaged text, however often it is read.
    static std::set<std::tuple<std::string, std::string, std::string>> handled;
    // The entry is added before copying, so a failed copy is not retried for the same text while
    // the process runs.
    if (!handled.emplace(dir.string(), key, text).second) return {};

    if (dir.empty()) {
        engine::Log::Error(
            fmt::format("The saved record \"{}\" is damaged ({}); a new record is used", key, fault));
        return {};
    }
    const std::string stem = fmt::format("corrupt-{}-{}", FileSafe(key), UtcStamp());
    std::filesystem::path file = dir / (stem + ".json");
    // Two records damaged within the same second can share a stem, so -1, -2 and so on are tried
    // until a name is free.
    for (int n = 1; std::filesystem::exists(file); ++n)
        file = dir / fmt::format("{}-{}.json", stem, n);
    try {
        engine::WriteFileAtomically(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const engine::StoreError& e) {
        engine::Log::Error(
            fmt::format("The saved record \"{}\" is damaged ({}) and could not be copied aside: {}", key,
                        fault, e.what()));
        return {};
    }
    engine::Log::Error(
        fmt::format("The saved record \"{}\" is damaged ({}); it was copied to {} and a new record "
                    "is used",
                    key, fault, file.string()));
    return file.string();
}
