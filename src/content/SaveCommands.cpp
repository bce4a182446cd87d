#include "content/SaveCommands.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/core/PrintableText.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StoreBackup.h"
#include "platform/storage/StoreExport.h"

namespace save_commands {
namespace fs = std::filesystem;
using engine::PrefsStore;
using engine::StoreError;
namespace backups = engine::backups;

namespace {

// Keys, names and reasons inside a line can come from the files the tools read.
void Line(std::FILE* f, const std::string& text) {
    std::fprintf(f, "presidium: %s\n", engine::PrintableText(text).c_str());
}

// A reason to go inside a line: without its own closing full stop.
std::string Reason(const StoreError& e) {
    std::string why = e.what();
    while (!why.empty() && (why.back() == '.' || why.back() == ' '))
        why.pop_back();
    return why;
}

std::string Size(std::uintmax_t bytes) {
    if (bytes < 10 * 1024) return fmt::format("{} bytes", bytes);
    return fmt::format("{} KB", (bytes + 512) / 1024);
}

std::string UtcText(std::chrono::system_clock::time_point when, const char* pattern) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, pattern, &tm);
    return buf;
}

backups::Entries EntriesOf(const PrefsStore& store) {
    backups::Entries entries;
    for (const std::string& key : store.Keys())
        if (const engine::PrefValue* v = store.Find(key)) entries.emplace_back(key, *v);
    return entries;
}

// Keeps the store as it is now among the backups before it is replaced; an
// empty store has nothing to keep. Returns the line that says where it went.
std::string KeepCurrent(const PrefsStore& store, const fs::path& dataDir) {
    if (store.Count() == 0) return "the store was empty";
    const backups::Backup b = backups::Write(dataDir, store.FilePath(), std::chrono::system_clock::now());
    return fmt::format("the saved game as it was is kept as backup {}", b.name);
}

// The store a restore or an import replaces. A file there that is damaged or
// no store of this game is exactly what a player restores from a backup to
// get away from: it is moved aside whole (with its log), byte for byte, and a
// new store is made in its place. Everything else that refuses the open (a
// game holding it, a folder that cannot be written) still refuses the tool.
// `setAside` says where the old file went, or stays empty.
std::unique_ptr<PrefsStore> OpenToReplace(const fs::path& dataDir, std::string& setAside) {
    try {
        return PrefsStore::Open(dataDir);
    } catch (const StoreError& e) {
        // Refused as it is; the start's wording ("progress could not be saved") is not a tool's.
        if (e.kind() == StoreError::Kind::ReadOnly)
            throw StoreError(fmt::format("{} cannot be written (read-only file or folder)",
                                         (dataDir / PrefsStore::kFileName).string()));
        if (e.kind() != StoreError::Kind::Damaged && e.kind() != StoreError::Kind::Foreign) throw;
        const fs::path file = dataDir / PrefsStore::kFileName;
        const std::string stamp = UtcText(std::chrono::system_clock::now(), "%Y%m%d-%H%M%S");
        fs::path aside;
        std::error_code ec;
        // A name free for the file and its log and index: a move never replaces what is there.
        const auto taken = [&ec](const fs::path& name) {
            for (const char* side : {"", "-wal", "-shm"})
                if (fs::exists(fs::symlink_status(name.string() + side, ec))) return true;
            return false;
        };
        for (int n = 0; n <= 100; ++n) {
            if (n == 100)
                throw StoreError(fmt::format("{}; no free name was left to move it aside", Reason(e)));
            aside = dataDir / fmt::format("unreadable-prefs-{}{}.sqlite3", stamp, n ? fmt::format("-{}", n) : "");
            if (!taken(aside)) break;
        }
        // The log and its index first: a store without them is still whole, the
        // other way round a new store could meet an old log. Whatever moved
        // goes back when a later move fails, so a refusal leaves all as it was.
        std::vector<std::pair<fs::path, fs::path>> moved;
        const auto undo = [&](const std::error_code& why) {
            std::error_code back;
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                fs::rename(it->second, it->first, back);
            return StoreError(
                fmt::format("{}; it could not be moved aside either ({})", Reason(e), why.message()));
        };
        for (const char* side : {"-wal", "-shm", ""}) {
            const fs::path from = file.string() + side;
            if (*side && !fs::exists(fs::symlink_status(from, ec))) continue;
            const fs::path to = aside.string() + side;
            fs::rename(from, to, ec);
            if (ec) throw undo(ec);
            moved.emplace_back(from, to);
        }
        setAside = fmt::format("the store that could not be read is kept as {}", aside.filename().string());
        return PrefsStore::Open(dataDir);
    }
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Writes `text` to `file` through a file beside it renamed over it at the end,
// so that a failure leaves no half-written document under the name. The file
// beside it gets a name of its own and is made new (never opened through a
// link or over a file already there), as the folder may be shared.
void WriteWhole(const fs::path& file, const std::string& text) {
    std::string name = file.string() + ".partial-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw StoreError(fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));
    const fs::path partial = name;
    // As a file the player makes (mkostemp makes it 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    const char* p = text.data();
    std::size_t left = text.size();
    int err = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    std::error_code ec;
    if (!err) {
        fs::rename(partial, file, ec);
        if (ec) err = ec.value();
    }
    if (err) {
        fs::remove(partial, ec);
        throw StoreError(fmt::format("cannot write {}: {}", file.string(), std::strerror(err)));
    }
}

} // namespace

int ListBackups(const fs::path& dataDir, std::FILE* out, std::FILE* err) {
    const std::vector<backups::Backup> all = backups::List(dataDir);
    if (all.empty()) {
        Line(err, fmt::format("no backups in {}", backups::Folder(dataDir).string()));
        return 0;
    }
    std::fprintf(out, "Backups in %s (oldest first; restore one with --restore NAME):\n",
                 backups::Folder(dataDir).c_str());
    for (const backups::Backup& b : all)
        std::fprintf(out, "  %s  %s UTC  %s\n", b.name.c_str(), UtcText(b.made, "%Y-%m-%d %H:%M:%S").c_str(),
                     Size(b.bytes).c_str());
    return 0;
}

int Restore(const fs::path& dataDir, const std::string& name, std::FILE* out, std::FILE* err) {
    // The name is looked up among the backups listed, never joined to a path as given.
    const std::vector<backups::Backup> all = backups::List(dataDir);
    const backups::Backup* chosen = nullptr;
    if (backups::IsBackupName(name))
        for (const backups::Backup& b : all)
            if (b.name == name) chosen = &b;
    if (!chosen) {
        Line(err, fmt::format("'{}' is not one of the backups in {} (--backups lists them); nothing was changed",
                              name, backups::Folder(dataDir).string()));
        return 1;
    }
    std::string setAside;
    try {
        const backups::Entries entries = backups::ReadChecked(chosen->path);
        if (entries.empty()) throw StoreError(fmt::format("{} holds no saved game", chosen->name));
        std::unique_ptr<PrefsStore> store = OpenToReplace(dataDir, setAside);
        const std::string kept = setAside.empty() ? KeepCurrent(*store, dataDir) : setAside;
        backups::ReplaceAll(*store, entries);
        Line(out, fmt::format("restored backup {} ({} entries); {}", chosen->name, entries.size(), kept));
        return 0;
    } catch (const StoreError& e) {
        Line(err, fmt::format("cannot restore {}: {}; {}", name, Reason(e),
                              setAside.empty() ? "nothing was changed" : setAside));
        return 1;
    }
}

int Export(const fs::path& dataDir, const fs::path& file, std::FILE* out, std::FILE* err) {
    try {
        if (SameFile(file, dataDir / PrefsStore::kFileName))
            throw StoreError(fmt::format("{} is the game's own store; choose another file", file.string()));
        for (const char* side : {"-wal", "-shm"})
            if (SameFile(file, fs::path((dataDir / PrefsStore::kFileName).string() + side)))
                throw StoreError(fmt::format("{} is the game's own store; choose another file", file.string()));
        if (SameFile(file.parent_path().empty() ? fs::path(".") : file.parent_path(), backups::Folder(dataDir)))
            throw StoreError("the backups folder keeps only backups; choose another place");
        std::error_code ec;
        if (fs::is_directory(file, ec)) throw StoreError(fmt::format("{} is a folder", file.string()));
        // The document replaces a file of that name; a device, a pipe or a link is not one to replace.
        const fs::file_status there = fs::symlink_status(file, ec);
        if (fs::exists(there) && !fs::is_regular_file(there))
            throw StoreError(fmt::format("{} is not a plain file", file.string()));

        // Read only: a copy of a folder on a read-only disk exports as well.
        std::unique_ptr<PrefsStore> store = PrefsStore::OpenReadOnly(dataDir);
        const backups::Entries entries = EntriesOf(*store);
        store.reset(); // the folder is free again while the document is written
        if (entries.empty()) throw StoreError(fmt::format("there is no saved game in {}", dataDir.string()));
        WriteWhole(file, engine::save_document::Write(
                             entries, UtcText(std::chrono::system_clock::now(), "%Y-%m-%dT%H:%M:%SZ")));
        Line(out, fmt::format("exported {} entries to {}", entries.size(), file.string()));
        return 0;
    } catch (const StoreError& e) {
        Line(err, fmt::format("cannot export: {}", Reason(e)));
        return 1;
    }
}

int Import(const fs::path& dataDir, const fs::path& file, std::FILE* out, std::FILE* err) {
    std::string setAside;
    try {
        std::error_code ec;
        const fs::file_status status = fs::status(file, ec);
        if (!fs::exists(status)) throw StoreError("there is no such file");
        if (fs::is_directory(status)) throw StoreError("it is a folder");
        if (!fs::is_regular_file(status)) throw StoreError("it is not a plain file");
        const std::uintmax_t bytes = fs::file_size(file, ec);
        if (ec) throw StoreError(ec.message());
        if (bytes > engine::save_document::kMaxBytes) throw StoreError("it is far too large to be a saved game");
        std::ifstream in(file, std::ios::binary);
        if (!in) throw StoreError(std::strerror(errno));
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) throw StoreError("it cannot be read");
        // Every entry is checked before the store is opened at all.
        const backups::Entries entries = engine::save_document::Read(text.str());

        std::unique_ptr<PrefsStore> store = OpenToReplace(dataDir, setAside);
        const std::string kept = setAside.empty() ? KeepCurrent(*store, dataDir) : setAside;
        backups::ReplaceAll(*store, entries);
        Line(out, fmt::format("imported {} entries from {}; {}", entries.size(), file.string(), kept));
        return 0;
    } catch (const StoreError& e) {
        Line(err, fmt::format("cannot import {}: {}; {}", file.string(), Reason(e),
                              setAside.empty() ? "nothing was changed" : setAside));
        return 1;
    }
}

} // namespace save_commands
