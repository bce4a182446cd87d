/*
 * Writes whole files by way of a renamed temporary, reads whole files into memory and finds the
 * running program's folder through Linux's /proc. Reads and writes interrupted by a signal are
 * retried. Failures reach StoreError through one helper that takes the error number as an
 * argument, because cleanup calls such as close and unlink may change errno before the message is
 * built.
 */
#include "platform/storage/Files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/storage/StoreError.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
[[noreturn]] void Fail(const char* what, const fs::path& path, int err) {
    throw StoreError(fmt::format("{} {}: {}", what, path.string(), std::strerror(err)));
}
} // namespace

void WriteFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::path temp = path;
    // Appended to the file name, so "game.sav" in process 812 gives "game.sav.tmp812". Staying in
    // the same folder keeps the later rename within one file system.
    temp += fmt::format(".tmp{}", static_cast<long>(::getpid()));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Cannot write", path, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in for a stale value.
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail("Cannot write", path, err);
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushing must precede the rename, or a crash could leave the new name on data not yet
    // stored.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        Fail("Cannot write", path, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        Fail("Cannot write", path, err);
    }
}

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("Cannot read", path, errno);
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(fd);
            Fail("Cannot read", path, err);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::filesystem::path> ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe.parent_path();
}

} // namespace engine
