#include "model/SavedRecords.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "foundation/GameServices.h"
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

// Copies the text under `key` to `<prefix>-<key>-<UTC time>.json` beside the
// store, once per distinct text. Returns the copy's path (empty for a store in
// memory), or the reason it could not be written as an error.
struct Copy {
    bool first = false; // the text had not been seen before
    std::string path;
    std::string error;
};

// The texts copied aside this run.
struct CopiedAside {
    std::set<std::tuple<std::string, std::string, std::string, std::string>> texts;
};

Copy CopyAside(const std::string& key, const char* prefix) {
    const std::string text = IPlayerPrefs::GetString(key, "");
    const std::filesystem::path dir = IPlayerPrefs::Store().DataDir();
    Copy copy;
    copy.first = GameServices::Current().Get<CopiedAside>().texts.emplace(prefix, dir.string(), key, text).second;
    if (!copy.first || dir.empty()) return copy;
    const std::string stem = fmt::format("{}-{}-{}", prefix, FileSafe(key), UtcStamp());
    std::filesystem::path file = dir / (stem + ".json");
    for (int n = 1; std::filesystem::exists(file); ++n)
        file = dir / fmt::format("{}-{}.json", stem, n);
    try {
        engine::WriteFileAtomically(file, std::vector<std::uint8_t>(text.begin(), text.end()));
        copy.path = file.string();
    } catch (const engine::StoreError& e) {
        copy.error = e.what();
    }
    return copy;
}

} // namespace

std::string QuarantineRecord(const std::string& key, const std::string& fault) {
    // One copy and one report per damaged text, however often it is read.
    const Copy copy = CopyAside(key, "corrupt");
    if (!copy.first) return {};
    if (!copy.error.empty())
        engine::Log::Error(
            fmt::format("The saved record \"{}\" is damaged ({}) and could not be copied aside: {}", key,
                        fault, copy.error));
    else if (copy.path.empty())
        engine::Log::Error(
            fmt::format("The saved record \"{}\" is damaged ({}); a new record is used", key, fault));
    else
        engine::Log::Error(
            fmt::format("The saved record \"{}\" is damaged ({}); it was copied to {} and a new record "
                        "is used",
                        key, fault, copy.path));
    return copy.path;
}

std::string ReportRepairs(const std::string& key, const std::vector<RecordRepair>& repairs) {
    if (repairs.empty()) return {};
    // One copy of the text as read and one report per repair, however often it is read.
    const Copy copy = CopyAside(key, "repaired");
    if (!copy.first) return {};
    const std::string kept = !copy.error.empty() ? fmt::format(" (the text could not be copied aside: {})", copy.error)
                             : copy.path.empty() ? std::string()
                                                 : fmt::format(" (the text as read is in {})", copy.path);
    for (const RecordRepair& r : repairs)
        engine::Log::Warning(
            fmt::format("The saved record \"{}\" was repaired: {} {}{}", key, r.field, r.detail, kept));
    return copy.path;
}
