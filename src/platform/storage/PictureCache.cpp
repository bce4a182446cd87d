/*
 * Keeps rendered pictures and a text of metadata on disk, one checksummed file per name, in a
 * folder per key. Load answers from entries read ahead by a reader thread or reads the file
 * itself, and a nullopt sends the caller back to drawing. Stores go through a queue to a single
 * writer thread, which writes a temporary file, renames it into place and prunes old entries once
 * the queue drains. Preload and EndStart bracket a start: the names asked for between them are
 * saved as a list, which the next start reads ahead. One mutex guards the shared state and is
 * released around file reads and writes.
 */
#include "platform/storage/PictureCache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {
namespace fs = std::filesystem;

namespace {

// Eight bytes with no closing NUL, so it is copied and compared by size, not as a C string.
constexpr char kMagic[8] = {'P', 'R', 'S', 'D', 'P', 'I', 'C', '1'};
// Bounds key, NUL and name together in an entry, and a single name on the start list.
constexpr std::uint32_t kMaxName = 1024;
constexpr std::uint32_t kMaxMeta = 1u << 20;
constexpr std::uint32_t kMaxImages = 1024;
constexpr std::uint32_t kMaxSide = 16384;
// Write puts this before its temporary names and Prune knows leftovers by it, so both must use the
// same prefix.
constexpr const char* kTempPrefix = ".tmp-";
// The entry holding the names a start asked for, one a line (never a picture's name).
constexpr std::string_view kStartList = "start-up list";
constexpr std::size_t kMostListed = 4096;
// Longer than the worker takes to read a picture of a screen.
constexpr auto kReadAheadWait = std::chrono::milliseconds(2);
// A temporary file this old was left by a program that died while writing.
constexpr auto kStaleTemp = std::chrono::hours(1);

// The start of an entry file, written as raw memory in the machine's byte order. After it come
// width and height for each picture, the stored name, the metadata, the pixels of each picture and
// an 8-byte checksum.
struct Header {
    char magic[8];
    std::uint32_t nameLen, metaLen, count, zero;
};
// 8 + 4 * 4 = 24, so there is no padding. The struct is hashed and written as it lies in memory,
// and padding would bring in unset bytes.
static_assert(sizeof(Header) == 24);

// File names and checksums both come from these numbers: with any of them changed, entries already
// on disk would no longer be found.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                        kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

// r must be 1 to 63, as a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}
std::uint64_t Round(std::uint64_t acc, std::uint64_t in) {
    return Rotl(acc + in * kP2, 31) * kP1;
}
std::uint64_t Merge(std::uint64_t acc, std::uint64_t v) {
    return (acc ^ Round(0, v)) * kP1 + kP4;
}
// memcpy lets p have any alignment. The value follows the machine's byte order, and so does the
// checksum.
std::uint64_t Word(const unsigned char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// Fills from the last digit backwards and keeps leading zeros, so 0x1f gives 000000000000001f and
// every file name has the same length.
std::string Hex(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4)
        s[static_cast<std::size_t>(i)] = digits[v & 15];
    return s;
}

std::string Reason(int err) {
    return std::error_code(err, std::generic_category()).message();
}

#if !defined(__EMSCRIPTEN__)
// Reads exactly `size` bytes; false on a short file or an error.
bool ReadAll(int fd, void* to, std::size_t size) {
    // A read may return less than was asked for, so the loop goes on from where it stopped. An
    // interrupted call is repeated; 0 means the file ended early.
    auto* p = static_cast<unsigned char*>(to);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* from, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(from);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, and Write reports errno as the reason, so one is
            // supplied here.
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A real folder of ours at `path`, made when missing: not a link, not another user's.
std::string MakeFolder(const fs::path& path) {
    // EEXIST is no failure yet: what already stands there is judged by the checks below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return Reason(errno);
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and the link test could never match.
    if (::lstat(path.c_str(), &st) != 0) return Reason(errno);
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != ::geteuid()) return "it belongs to another user";
    return {};
}
#endif

} // namespace

// Follows the pattern of XXH64, but without its 4-byte step, so sizes leaving 4 to 7 bytes at the
// end give other values than a stock XXH64. Passing one result as the next seed chains several
// blocks. That is not the hash of the joined bytes, so Read and Write must cut the data at the
// same places.
std::uint64_t PictureCache::Checksum(const void* bytes, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + size;
    std::uint64_t h;
    if (size >= 32) {
        std::uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
        // Four lanes take 8 bytes each per turn. A size of 45 makes one turn of 32 bytes, then one
        // 8-byte word, then 5 single bytes.
        for (; end - p >= 32; p += 32) {
            v1 = Round(v1, Word(p));
            v2 = Round(v2, Word(p + 8));
            v3 = Round(v3, Word(p + 16));
            v4 = Round(v4, Word(p + 24));
        }
        h = Rotl(v1, 1) + Rotl(v2, 7) + Rotl(v3, 12) + Rotl(v4, 18);
        h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
    } else {
        h = seed + kP5;
    }
    // The length is mixed in so that inputs of different size start the tail from different
    // values.
    h += static_cast<std::uint64_t>(size);
    for (; end - p >= 8; p += 8)
        h = Rotl(h ^ Round(0, Word(p)), 27) * kP1 + kP4;
    for (; p < end; ++p)
        h = Rotl(h ^ (*p * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// An empty path means no place was found. The constructor then leaves folder_ empty, which turns
// reading and writing off.
fs::path PictureCache::DefaultDir() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    // The XDG base directory rules ignore a relative XDG_CACHE_HOME.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "presidium";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // With HOME unset or empty, the user database is asked instead.
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (!home || !*home) return {};
    return fs::path(home) / ".cache" / "presidium";
#endif
}

PictureCache::PictureCache(fs::path dir, std::string key)
    : PictureCache(std::move(dir), std::move(key), {}) {}

// Members are initialised in the order the class declares them. folder_ reads dir_ and the
// parameter key, so dir_ must be declared before it, and key_, which moves key away, after it.
PictureCache::PictureCache(fs::path dir, std::string key, Limits limits)
    : dir_(std::move(dir)), folder_(dir_.empty() ? fs::path() : dir_ / key), key_(std::move(key)), limits_(limits) {}

// The reader stops before its next entry, while the writer first works off its whole queue, so
// destruction can take as long as the pending writes. Both threads use the members and must be
// joined before those go.
PictureCache::~PictureCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (reader_.joinable()) reader_.join();
    if (writer_.joinable()) writer_.join();
}

// The hash covers the name without the key, which is already in the folder. Two names with the
// same hash share one file; Read tells them apart by the name stored inside.
fs::path PictureCache::FileOf(std::string_view name) const {
    return folder_ / (Hex(Checksum(name.data(), name.size())) + ".pic");
}

PictureCache::Stats PictureCache::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

// Only the first problem of a cache is logged. It takes the mutex, so it must not be called with
// the lock held.
void PictureCache::Warn(const std::string& line) {
    {
        std::lock_guard lock(mutex_);
        if (warned_) return;
        warned_ = true;
    }
    Log::Warning("picture cache: " + line);
}

// Called with the lock held.
bool PictureCache::EnsureFolder() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    // The first result stands for the life of the cache, so a bad folder costs one attempt and one
    // warning.
    if (folderTried_) return folderOk_;
    folderTried_ = true;
    if (folder_.empty()) return false;
    std::error_code ec;
    // Parents are made the ordinary way, and an error here is left to show up in MakeFolder. Only
    // dir_ and folder_ get its checks on links and ownership.
    if (!dir_.parent_path().empty()) fs::create_directories(dir_.parent_path(), ec);
    std::string problem = MakeFolder(dir_);
    fs::path at = dir_;
    if (problem.empty()) {
        problem = MakeFolder(folder_);
        at = folder_;
    }
    if (problem.empty() && ::access(folder_.c_str(), W_OK | X_OK) != 0) problem = Reason(errno);
    folderOk_ = problem.empty();
    // Sets warned_ and logs directly because the caller holds the mutex, which Warn would try to
    // lock again.
    if (!folderOk_ && !warned_) {
        warned_ = true;
        Log::Warning("picture cache: cannot use " + at.string() + ": " + problem +
                     "; pictures are drawn as usual");
    }
    return folderOk_;
#endif
}

// During a start, a name is noted at its first request, whether or not it is found, so that a
// picture drawn and stored this time is read ahead the next.
std::optional<PictureCache::Entry> PictureCache::Load(std::string_view name) {
    {
        std::unique_lock lock(mutex_);
        if (noting_ && askedSet_.emplace(name).second) asked_.emplace_back(name);
        if (preloaded_) {
            const std::string wanted(name);
            // The one being read is waited for, but not for long: on a busy
            // machine the worker may not get a core, and this read is the
            // caller's next step (the worker's copy is then let go with the rest).
            readAhead_.wait_for(lock, kReadAheadWait, [&] { return reading_ != wanted; });
            // The read-ahead result may itself be nullopt, a miss already counted, and is returned
            // without a second try at the file. It is handed out once: a later Load of the name
            // reads the disk.
            if (auto it = ahead_.find(wanted); it != ahead_.end()) {
                std::optional<Entry> entry = std::move(it->second);
                ahead_.erase(it);
                return entry;
            }
            // Not read yet: read here, not after what comes before it on the list.
            pending_.erase(wanted);
        }
    }
    // The lock is released by now, as Read takes it for the counters.
    return Read(name);
}

// Works once per cache; further calls do nothing.
void PictureCache::Preload() {
#if !defined(__EMSCRIPTEN__)
    if (folder_.empty()) return;
    std::lock_guard lock(mutex_);
    if (preloaded_ || stop_) return;
    // Set before the thread is started, so the names are noted and the list saved even when no
    // thread can be had.
    preloaded_ = noting_ = true;
    try {
        reader_ = std::thread([this] { ReadAhead(); });
    } catch (const std::system_error&) {
        // No thread to be had: every entry is read when asked for.
    }
#endif
}

void PictureCache::ReadAhead() {
    const std::optional<Entry> list = Read(kStartList);
    std::vector<std::string> names;
    if (list) {
        // Blank lines and names over kMaxName are skipped, and the last line needs no newline:
        // "a\n\nb" gives a and b.
        for (std::size_t at = 0; at < list->meta.size() && names.size() < kMostListed;) {
            std::size_t end = list->meta.find('\n', at);
            if (end == std::string::npos) end = list->meta.size();
            if (end > at && end - at <= kMaxName) names.push_back(list->meta.substr(at, end - at));
            at = end + 1;
        }
    }
    {
        std::lock_guard lock(mutex_);
        // Kept so that EndStart can leave an unchanged list unwritten.
        if (list) lastList_ = list->meta;
        // A name already asked for has been dealt with by Load, so reading it ahead would be
        // wasted.
        for (const std::string& name : names)
            if (!askedSet_.count(name)) pending_.insert(name);
    }
    for (const std::string& name : names) {
        {
            std::lock_guard lock(mutex_);
            if (stop_ || ended_) break;
            // Load takes a name out of pending_ when it reads the file itself, so a failed erase
            // means there is nothing left to do.
            if (!pending_.erase(name)) continue;
            // Set under the same lock that removes the name from pending_, so Load sees the name
            // either as pending or as being read.
            reading_ = name;
        }
        // Read without the lock, so that other calls go on meanwhile and Read can lock for its
        // counters.
        std::optional<Entry> entry = Read(name);
        {
            std::lock_guard lock(mutex_);
            reading_.clear();
            // After EndStart nobody clears ahead_ again, so a late entry is dropped instead of
            // holding its pixels in memory.
            if (!ended_) ahead_.emplace(name, std::move(entry));
        }
        readAhead_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
        reading_.clear();
    }
    readAhead_.notify_all();
}

// Acts once, and only after Preload: later calls find noting_ false. Entries read ahead but not
// asked for are freed here.
void PictureCache::EndStart() {
    std::string list;
    {
        std::lock_guard lock(mutex_);
        if (!noting_) return;
        noting_ = false;
        ended_ = true;
        ahead_.clear();
        pending_.clear();
        // Order of first request, each name once: asking for a, b, a gives "a\nb\n".
        for (const std::string& name : asked_)
            list += name + '\n';
        asked_.clear();
        askedSet_.clear();
        if (list.empty() || list == lastList_) return;
    }
    // Called after the lock is released, since Enqueue takes it.
    Store(kStartList, Entry{std::move(list), {}});
}

// Checks an entry from the cheapest test to the dearest: sizes first, then the checksum, then the
// name. Must be called without the lock.
std::optional<PictureCache::Entry> PictureCache::Read(std::string_view name) {
#if defined(__EMSCRIPTEN__)
    (void)name;
    return std::nullopt;
#else
    if (folder_.empty()) return std::nullopt;
    const fs::path file = FileOf(name);
    // For an entry that is simply not there: counted, but no warning.
    auto miss = [this] {
        std::lock_guard lock(mutex_);
        ++stats_.misses;
        return std::nullopt;
    };
    // Counts as a miss as well as damage, so hits plus misses is the number of finished reads.
    auto damaged = [&](const std::string& why) {
        {
            std::lock_guard lock(mutex_);
            ++stats_.misses;
            ++stats_.damaged;
        }
        Warn(file.string() + " is damaged (" + why + "); it is drawn again");
        return std::nullopt;
    };
    // Not through a link, and never waiting on a pipe put in an entry's place.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return miss();
        if (errno == ELOOP) return damaged("a symbolic link");
        return damaged(Reason(errno));
    }
    // Closes the file on every way out, including the many early returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open file, not the path, so the answer holds for what is read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return damaged(Reason(errno));
    if (!S_ISREG(st.st_mode)) return damaged("not a regular file");
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    if (fileSize > limits_.entryBytes) return damaged(std::to_string(fileSize) + " bytes, above the limit");

    Header h{};
    if (!ReadAll(fd, &h, sizeof h)) return damaged("shorter than its header");
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return damaged("not a picture entry");
    // The counts come from the file and decide the allocations below, so they are bounded first.
    if (h.nameLen > kMaxName || h.metaLen > kMaxMeta || h.count > kMaxImages || h.zero != 0)
        return damaged("a header out of range");
    std::vector<std::uint32_t> sides(static_cast<std::size_t>(h.count) * 2);
    if (!ReadAll(fd, sides.data(), sides.size() * 4)) return damaged("shorter than its header");
    // A 2 x 3 picture with a 5-byte stored name and no metadata makes 24 + 8 + 5 + 0 + 8 + 24 = 69
    // bytes. The limits keep the pixel total at 2^40 bytes or less, so the sum cannot overflow.
    std::uint64_t expected = sizeof h + sides.size() * 4 + h.nameLen + h.metaLen + 8;
    for (std::size_t i = 0; i < sides.size(); i += 2) {
        if (sides[i] > kMaxSide || sides[i + 1] > kMaxSide) return damaged("a picture size out of range");
        expected += std::uint64_t{sides[i]} * sides[i + 1] * 4;
    }
    if (expected != fileSize)
        return damaged(std::to_string(fileSize) + " bytes where its header says " + std::to_string(expected));

    // Header, sides, name, metadata, then each picture, every one seeded with the sum before it.
    // Write chains them in the same order, and a change in one must be made in the other.
    std::uint64_t sum = Checksum(&h, sizeof h);
    sum = Checksum(sides.data(), sides.size() * 4, sum);
    std::string storedName(h.nameLen, '\0');
    Entry entry;
    entry.meta.assign(h.metaLen, '\0');
    if (!ReadAll(fd, storedName.data(), storedName.size()) ||
        !ReadAll(fd, entry.meta.data(), entry.meta.size()))
        return damaged("shorter than its header says");
    sum = Checksum(storedName.data(), storedName.size(), sum);
    sum = Checksum(entry.meta.data(), entry.meta.size(), sum);
    entry.images.reserve(h.count);
    for (std::size_t i = 0; i < sides.size(); i += 2) {
        Image& image =
            entry.images.emplace_back(Image::Unfilled(static_cast<int>(sides[i]), static_cast<int>(sides[i + 1])));
        if (!ReadAll(fd, image.rgba.data(), image.rgba.size()))
            return damaged("shorter than its header says");
        sum = Checksum(image.rgba.data(), image.rgba.size(), sum);
    }
    std::uint64_t stored = 0;
    if (!ReadAll(fd, &stored, sizeof stored)) return damaged("shorter than its header says");
    if (stored != sum) return damaged("its checksum differs");
    // The stored name is the key, a NUL, then the name. Another name with the
    // same hash is a miss, not damage; the same name under another key is a
    // copy from another cache's folder (pictures of another size) and damage.
    const std::size_t cut = storedName.find('\0');
    const std::string_view storedKey = std::string_view(storedName).substr(0, cut);
    // A stored name without a NUL leaves this empty, so it matches no real name and ends as a
    // miss.
    const std::string_view storedEntry =
        cut == std::string::npos ? std::string_view() : std::string_view(storedName).substr(cut + 1);
    if (storedEntry != name) return miss();
    if (storedKey != key_) return damaged("an entry of another cache, " + std::string(storedKey));
    // Marks the entry used, for the pruning (a read-only folder just keeps the old time).
    ::futimens(fd, nullptr);
    std::lock_guard lock(mutex_);
    ++stats_.hits;
    return entry;
#endif
}

// Returns true, with the job's ticket, only if the entry was queued. False means it was refused
// and nothing will be written.
bool PictureCache::Enqueue(std::string_view name, Entry entry, const Entry* borrowed, std::uint64_t& ticket) {
    if (folder_.empty()) return false;
    {
        std::lock_guard lock(mutex_);
        if (stop_ || !EnsureFolder()) return false;
        // Names stay in queued_ after their write, so each is taken once per cache: a second Store
        // of a name is dropped, even if the first write failed.
        if (std::find(queued_.begin(), queued_.end(), name) != queued_.end()) return false;
        queued_.emplace_back(name);
        // Tickets rise in queue order and one thread works the queue in that order, so finished_
        // reaching a ticket means all before it are done too.
        ticket = ++issued_;
        queue_.push_back(Job{std::string(name), std::move(entry), borrowed, ticket});
        // The writer starts with the first accepted entry, so a cache that is only read has no
        // such thread.
        if (!writer_.joinable()) writer_ = std::thread([this] { WriteLoop(); });
    }
    wake_.notify_one();
    return true;
}

// Returns without waiting, and a refused entry is silently dropped.
void PictureCache::Store(std::string_view name, Entry entry) {
#if defined(__EMSCRIPTEN__)
    (void)name;
    (void)entry;
#else
    std::uint64_t ticket = 0;
    Enqueue(name, std::move(entry), nullptr, ticket);
#endif
}

// Lends the caller's entry instead of copying its pixels. The wait keeps that reference valid
// until the writer has finished with it, whether the write worked or not.
void PictureCache::StoreNow(std::string_view name, const Entry& entry) {
#if defined(__EMSCRIPTEN__)
    (void)name;
    (void)entry;
#else
    std::uint64_t ticket = 0;
    if (!Enqueue(name, {}, &entry, ticket)) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ >= ticket; });
#endif
}

void PictureCache::Flush() {
    std::unique_lock lock(mutex_);
    // The job being written has already left the queue, so busy_ must be checked too.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void PictureCache::WriteLoop() {
    std::unique_lock lock(mutex_);
    bool failing = false;
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // stop_ alone does not end the loop: jobs still queued are handled first, which also
        // releases any StoreNow waiting on them.
        if (queue_.empty()) break; // stopping with nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // After a failure (a full disk) the rest is not tried: the run goes on drawing.
        // Something in one entry's place only costs that entry.
        bool onlyThis = false;
        const bool ok = !failing && Write(job, onlyThis);
        // Once set, this stays set: the remaining jobs are only counted as failed, yet their
        // tickets are still finished so that waiters wake.
        failing = failing || (!ok && !onlyThis);
        lock.lock();
        if (ok) {
            ++stats_.written;
            wrote_ = true;
        } else {
            ++stats_.failed;
        }
        // Prunes once per drained queue, not after each file, and only if something was written.
        // busy_ is still true, so Flush waits for the pruning as well.
        if (queue_.empty() && wrote_ && !failing) {
            wrote_ = false;
            lock.unlock();
            Prune();
            lock.lock();
        }
        busy_ = false;
        finished_ = job.ticket;
        done_.notify_all();
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

bool PictureCache::Write(const Job& job, bool& onlyThis) {
#if defined(__EMSCRIPTEN__)
    (void)job;
    (void)onlyThis;
    return false;
#else
    // Shared by all caches in the process. With the process id it keeps temporary names apart, and
    // O_EXCL below refuses a name that exists all the same.
    static std::atomic<std::uint64_t> serial{0};
    const fs::path file = FileOf(job.name);
    const std::string stored = key_ + '\0' + job.name;
    // In the same folder as the entry, so the rename stays on one file system and swaps the file
    // in one step: a reader finds the old entry or the whole new one.
    const fs::path temp = folder_ / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
                                     std::to_string(++serial) + "-" + file.filename().string());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.nameLen = static_cast<std::uint32_t>(stored.size());
    const Entry& entry = job.borrowed ? *job.borrowed : job.entry;
    h.metaLen = static_cast<std::uint32_t>(entry.meta.size());
    h.count = static_cast<std::uint32_t>(entry.images.size());
    std::vector<std::uint32_t> sides;
    std::uint64_t bytes = sizeof h + stored.size() + entry.meta.size() + 8;
    for (const Image& image : entry.images) {
        sides.push_back(static_cast<std::uint32_t>(std::max(0, image.width)));
        sides.push_back(static_cast<std::uint32_t>(std::max(0, image.height)));
        bytes += image.rgba.size();
        // The pixels must fill width * height * 4 bytes, 24 for 2 x 3, or Read would find the file
        // size wrong. True keeps this from counting as a failure that stops later writes.
        if (image.rgba.size() != static_cast<std::size_t>(sides[sides.size() - 2]) * sides.back() * 4)
            return true;
    }
    // What a reader would refuse is not written (and not an error).
    if (h.nameLen > kMaxName || h.metaLen > kMaxMeta || h.count > kMaxImages || bytes > limits_.entryBytes)
        return true;
    for (std::uint32_t side : sides)
        if (side > kMaxSide) return true;

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Warn("cannot write " + temp.string() + ": " + Reason(errno) + "; pictures are drawn as usual");
        // onlyThis stays false: if no temporary file can be made here, the next entry would fare
        // no better.
        return false;
    }
    std::uint64_t sum = Checksum(&h, sizeof h);
    sum = Checksum(sides.data(), sides.size() * 4, sum);
    sum = Checksum(stored.data(), stored.size(), sum);
    sum = Checksum(entry.meta.data(), entry.meta.size(), sum);
    bool ok = WriteAll(fd, &h, sizeof h) && WriteAll(fd, sides.data(), sides.size() * 4) &&
              WriteAll(fd, stored.data(), stored.size()) &&
              WriteAll(fd, entry.meta.data(), entry.meta.size());
    for (const Image& image : entry.images) {
        if (!ok) break;
        ok = WriteAll(fd, image.rgba.data(), image.rgba.size());
        sum = Checksum(image.rgba.data(), image.rgba.size(), sum);
    }
    ok = ok && WriteAll(fd, &sum, sizeof sum);
    // Saved before close, which may change errno.
    int err = ok ? 0 : errno;
    // Some file systems report a failed write only on close, so an entry is renamed into place
    // only after close succeeds.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        err = errno;
        // A folder stands where the entry should go. Other names are not affected, so the writer
        // may go on.
        onlyThis = err == EISDIR || err == ENOTEMPTY || err == EEXIST;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Warn("cannot write " + file.string() + ": " + Reason(err) + "; pictures are drawn as usual");
    }
    return ok;
#endif
}

// Covers the folders of all keys under dir_, as totalBytes is a limit on them together. Read
// renews the time of each entry it returns, so the oldest time is the longest unused.
void PictureCache::Prune() {
    std::error_code ec;
    struct Kept {
        fs::file_time_type time;
        std::uintmax_t size;
        fs::path path;
    };
    std::vector<Kept> entries;
    std::vector<fs::path> otherKeys;
    std::uintmax_t total = 0;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator keys(dir_, ec), end; !ec && keys != end; keys.increment(ec)) {
        if (!keys->is_directory(ec) || keys->is_symlink(ec)) continue;
        if (keys->path() != folder_) otherKeys.push_back(keys->path());
        for (fs::directory_iterator it(keys->path(), ec); !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
            const std::string file = it->path().filename().string();
            const auto time = it->last_write_time(ec);
            if (ec) continue;
            if (file.rfind(kTempPrefix, 0) == 0) {
                // A younger one may belong to another program still writing it.
                if (now - time > kStaleTemp) fs::remove(it->path(), ec);
                continue;
            }
            if (it->path().extension() != ".pic") continue;
            const auto size = it->file_size(ec);
            if (ec) continue;
            entries.push_back(Kept{time, size, it->path()});
            total += size;
        }
        // An error inside one key's folder must not end the walk over the others.
        ec.clear();
    }
    // With a limit of 100 and sizes 60, 30 and 40 from oldest to newest, the total of 130 falls to
    // 70 after the first removal and the other two stay.
    if (total > limits_.totalBytes) {
        std::sort(entries.begin(), entries.end(),
                  [](const Kept& a, const Kept& b) { return a.time < b.time; });
        for (const Kept& k : entries) {
            if (total <= limits_.totalBytes) break;
            // Only a file really removed lowers the total; after a failed removal the next oldest
            // is tried.
            if (fs::remove(k.path, ec)) total -= k.size;
        }
    }
    // Folders of other keys left empty go too (a folder still holding entries stays).
    for (const fs::path& key : otherKeys)
        fs::remove(key, ec);
}

} // namespace engine
