#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "presidium-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Makes a folder read-only while it lives: a read-only bind mount as root (who
// may write anywhere), else the permissions of the folder and its files.
// active() is false when neither was possible (the test should skip).
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::filesystem::path& dir) : dir_(dir) {
        namespace fs = std::filesystem;
        if (::geteuid() == 0) {
            if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
            if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                ::umount2(dir.c_str(), MNT_DETACH);
                return;
            }
            mounted_ = active_ = true;
            return;
        }
        const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const auto enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        for (const auto& e : fs::directory_iterator(dir))
            fs::permissions(e.path(), e.is_directory() ? read | enter : read);
        fs::permissions(dir, read | enter);
        active_ = true;
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }
    // Writable again (before the destructor, to check what is there).
    void Release() {
        namespace fs = std::filesystem;
        if (!active_) return;
        active_ = false;
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
            return;
        }
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        for (const auto& e : fs::directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }

  private:
    std::filesystem::path dir_;
    bool mounted_ = false;
    bool active_ = false;
};
