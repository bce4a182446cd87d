#pragma once
// Pictures kept on disk between runs, so that a start does not draw again what
// the last one drew. A cache and nothing more: every entry can be made again
// from the code that drew it, and any fault of the folder or of an entry makes
// it a miss, never an error the caller sees.
//
// - Layout: DIR/KEY/<hash of the name>.pic, one entry a file. KEY names what
//   drew the pictures (code version, scale): a new key is a new, empty cache.
// - Each file carries its key and name, its size and a checksum of its whole
//   content; a file that is short, long, larger than the limit, not a regular
//   file (a link, a device), another entry's, another key's (a copy from the
//   folder of another scale) or whose checksum differs is a miss and is
//   written again by the next Store of that name.
// - Store() copies nothing to disk on the caller's thread: a worker of the
//   cache writes each entry to a temporary file of its own and renames it into
//   place, so a reader sees the old entry or the new one, whole; two programs
//   storing the same entry at once leave one of the two.
// - Problems (a folder that cannot be made or written, a damaged entry) are
//   logged once a run, as one warning line; later ones are counted silently.
// - After writing, the whole of DIR is kept within a byte limit: the entries
//   used least recently go first (a hit marks its file used), with whatever
//   old keys left behind.
// - A start can read ahead (Preload): a worker reads the entries the last
//   start under the key asked for, in its order, while the caller does other
//   work; Load() then finds them read (or waits for the one being read).
//   EndStart() lets go of what was not asked for and keeps this start's list
//   for the next, as an entry like the others (a damaged one is a miss).
// - Load() and Store() may be called from several threads at once.
// - The browser build keeps no cache: Load() always misses, Store() drops.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Image.h"

namespace engine {

class PictureCache {
  public:
    // What one name holds: a few bytes of description and its pictures.
    struct Entry {
        std::string meta;
        std::vector<Image> images;
    };
    struct Limits {
        std::size_t entryBytes = std::size_t{64} << 20;  // one file, larger is refused unread
        std::size_t totalBytes = std::size_t{192} << 20; // the whole folder
    };
    struct Stats {
        std::size_t hits = 0, misses = 0, damaged = 0, written = 0, failed = 0;
    };

    // $XDG_CACHE_HOME/presidium (an absolute XDG_CACHE_HOME), else
    // ~/.cache/presidium; empty when neither is known.
    static std::filesystem::path DefaultDir();
    // A 64-bit checksum of `bytes`, continuing from `seed`.
    static std::uint64_t Checksum(const void* bytes, std::size_t size, std::uint64_t seed = 0);

    // Touches nothing on disk until the first Load or Store.
    PictureCache(std::filesystem::path dir, std::string key);
    PictureCache(std::filesystem::path dir, std::string key, Limits limits);
    // Writes what is still queued, then returns.
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The entry stored under `name`, whole and verified; none otherwise.
    std::optional<Entry> Load(std::string_view name);
    // Queues `entry` to be written under `name` (the first Store of a name in
    // a run; later ones are dropped).
    void Store(std::string_view name, Entry entry);
    // The same without a copy: `entry` is written from where it is and the
    // call returns once it is on disk (or has failed). For a caller already
    // on a worker thread, whose pictures would otherwise be held twice until
    // the writer reached them.
    void StoreNow(std::string_view name, const Entry& entry);
    // Waits until every entry queued so far is written (or has failed).
    void Flush();
    // Starts reading ahead what the last start asked for; from now on the
    // names asked for are noted. Once per cache; nothing without a folder.
    void Preload();
    // The start is over: what was read ahead and not asked for is let go, and
    // the names this start asked for are stored for the next when they differ
    // from the last start's.
    void EndStart();

    Stats stats() const;
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& key() const { return key_; }
    // The file that holds `name`.
    std::filesystem::path FileOf(std::string_view name) const;

  private:
    struct Job {
        std::string name;
        Entry entry;
        const Entry* borrowed = nullptr; // StoreNow's, written in place of `entry`
        std::uint64_t ticket = 0;
    };
    // Queues a job; false when nothing is to be written (a name stored before, no folder).
    bool Enqueue(std::string_view name, Entry entry, const Entry* borrowed, std::uint64_t& ticket);
    // Load() without the reading ahead.
    std::optional<Entry> Read(std::string_view name);
    void ReadAhead();
    bool EnsureFolder();
    void Warn(const std::string& line);
    void WriteLoop();
    // False when the entry was not written; `onlyThis` then tells a fault of
    // the entry's own place (a folder standing there) from one of the disk.
    bool Write(const Job& job, bool& onlyThis);
    void Prune();

    std::filesystem::path dir_;
    std::filesystem::path folder_;
    std::string key_;
    Limits limits_;

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_, done_;
    std::uint64_t issued_ = 0, finished_ = 0; // tickets of the jobs queued and handled
    std::deque<Job> queue_;
    std::vector<std::string> queued_; // names stored this run
    bool busy_ = false, stop_ = false, folderTried_ = false, folderOk_ = false, warned_ = false;
    bool wrote_ = false;
    Stats stats_;
    std::thread writer_;

    // Reading ahead (all under mutex_).
    std::condition_variable readAhead_;
    std::unordered_set<std::string> pending_;                      // listed, not read yet
    std::string reading_;                                          // the one being read
    std::unordered_map<std::string, std::optional<Entry>> ahead_; // read, not asked for yet
    std::vector<std::string> asked_;                               // since Preload, in order
    std::unordered_set<std::string> askedSet_;
    std::string lastList_;
    bool noting_ = false, preloaded_ = false, ended_ = false;
    std::thread reader_;
};

} // namespace engine
