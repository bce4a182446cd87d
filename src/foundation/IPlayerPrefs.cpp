/*
 * Reads and writes typed preferences in the current run's store, and whole files in a folder
 * beside it. A store has to be opened first: the accessors go through Current, which throws
 * without one, while IsOpen, Close and CommitPending accept its absence. Setters hand values to
 * the store, and Save or CommitPending writes them out. Save reports failure by throwing,
 * CommitPending by returning false and keeping a message for SaveProblem.
 */
#include "foundation/IPlayerPrefs.h"

#include <limits>
#include <stdexcept>

#include "foundation/GameServices.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/PrefsStore.h"

namespace fs = std::filesystem;

namespace {
GameServices::Store& RunStore() {
    return GameServices::Current().store();
}

engine::PrefsStore& Current() {
    const auto& store = RunStore().store;
    if (!store)
        throw std::logic_error("IPlayerPrefs: no preference store is open (call IPlayerPrefs::Open first)");
    return *store;
}

fs::path FilesDir() {
    return IPlayerPrefs::DataDir() / "files";
}
} // namespace

void IPlayerPrefs::Open(const fs::path& dataDir) {
    // The previous store is saved and released first. If opening then throws, the run is left with
    // no store.
    Close();
    GameServices::Store& open = RunStore();
    open.saveProblem.clear();
    open.store = engine::PrefsStore::Open(dataDir);
}

void IPlayerPrefs::OpenDefault() {
    Open(engine::PrefsStore::DefaultDataDir());
}

void IPlayerPrefs::OpenInMemory() {
    Close();
    RunStore().store = engine::PrefsStore::OpenInMemory();
}

void IPlayerPrefs::Close() {
    RunStore().Close();
}

bool IPlayerPrefs::IsOpen() {
    return RunStore().store != nullptr;
}
engine::PrefsStore& IPlayerPrefs::Store() {
    return Current();
}

fs::path IPlayerPrefs::DataDir() {
    const fs::path& dir = Current().DataDir();
    // A store that reports an empty folder falls back to the default one, so the file functions
    // still get a real path.
    return dir.empty() ? engine::PrefsStore::DefaultDataDir() : dir;
}

void IPlayerPrefs::SetInt(const std::string& key, int value) {
    Current().Set(key, std::int64_t{value});
}

int IPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    // Kinds are not converted: a stored double 5.0 yields the default. So does the integer
    // 3000000000, which is above 2147483647 and would not survive the cast.
    const auto* value = Current().Find(key);
    const auto* i = value ? std::get_if<std::int64_t>(value) : nullptr;
    // An entry of another kind, or an integer no 32-bit field could have written, reads as absent.
    if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*i);
}

void IPlayerPrefs::SetFloat(const std::string& key, float value) {
    // Every float fits a double exactly, so GetFloat narrows back to the value that was set.
    Current().Set(key, static_cast<double>(value));
}

float IPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const auto* value = Current().Find(key);
    const auto* d = value ? std::get_if<double>(value) : nullptr;
    return d ? static_cast<float>(*d) : defaultValue;
}

void IPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Current().Set(key, value);
}

std::string IPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const auto* value = Current().Find(key);
    const auto* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : defaultValue;
}

void IPlayerPrefs::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

bool IPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    // Only a stored 1 is true: a stored 2 reads as false even when the default is true. A missing
    // key brings the default back as 1 or 0.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool IPlayerPrefs::HasKey(const std::string& key) {
    return Current().Has(key);
}
void IPlayerPrefs::DeleteKey(const std::string& key) {
    Current().Delete(key);
}
void IPlayerPrefs::DeleteAll() {
    Current().DeleteAll();
}

void IPlayerPrefs::Save() {
    try {
        Current().Save();
        // Reached only when the store's Save did not throw, so a failed save leaves the earlier
        // message in place.
        RunStore().saveProblem.clear();
    } catch (const engine::StoreError& e) {
        engine::Log::Error(e.what());
        throw;
    }
}

bool IPlayerPrefs::CommitPending() {
    GameServices::Store& open = RunStore();
    // Having no store or nothing pending counts as success, which lets callers run this every
    // frame without checking first.
    if (!open.store) return true;
    engine::PrefsStore& store = *open.store;
    if (!store.HasPendingChanges()) return true;
    const engine::SaveOutcome outcome = store.TrySave();
    if (outcome == engine::SaveOutcome::Saved) {
        // A remembered problem means a failure was logged earlier, so the recovery is announced
        // once and later commits stay quiet.
        if (!open.saveProblem.empty()) engine::Log::Info("Progress is saved again");
        open.saveProblem.clear();
        return true;
    }
    // A lock held for a moment (the checkpoint helper, a backup) is retried silently.
    if (outcome == engine::SaveOutcome::Busy) return false;
    std::string problem = outcome == engine::SaveOutcome::Full ? "Progress can't be saved: the disk is full"
                                                               : "Progress can't be saved";
    // Warns only when the message changes: a disk that stays full for 600 frames logs one warning,
    // not 600. A busy result in between returns earlier and leaves the message alone, so it does
    // not cause a repeat.
    if (problem != open.saveProblem)
        engine::Log::Warning(problem + " (" + store.FilePath().string() + ": " + store.LastError() +
                             "); retrying");
    open.saveProblem = std::move(problem);
    return false;
}

const std::string& IPlayerPrefs::SaveProblem() {
    return RunStore().saveProblem;
}

std::string IPlayerPrefs::FileData::DeviceDataPath() {
    // The trailing slash lets the functions below append a file name directly.
    return FilesDir().string() + "/";
}

void IPlayerPrefs::FileData::ConfigSettings() {}

void IPlayerPrefs::FileData::WriteBytes(const std::string& filename, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A folder that already exists sets no error, so this can run before each write.
    fs::create_directories(FilesDir(), ec);
    if (ec) throw engine::StoreError("Cannot create the folder " + FilesDir().string() + ": " + ec.message());
    engine::WriteFileAtomically(DeviceDataPath() + filename, bytes);
}

bool IPlayerPrefs::FileData::ReadBytes(const std::string& filename, std::vector<std::uint8_t>& bytes) {
    auto read = engine::ReadFileBytes(DeviceDataPath() + filename);
    // On failure the caller's bytes keep their old content.
    if (!read) return false;
    bytes = std::move(*read);
    return true;
}

void IPlayerPrefs::FileData::DeleteFile(const std::string& filename) {
    std::error_code ec;
    // The error code is ignored: deleting a missing file does nothing and throws nothing.
    fs::remove(DeviceDataPath() + filename, ec);
}

bool IPlayerPrefs::FileData::Exists(const std::string& fileName) {
    std::error_code ec;
    return fs::exists(DeviceDataPath() + fileName, ec);
}

void IPlayerPrefs::FileData::ClearSaveFile() {
    engine::Log::Info(DeviceDataPath());
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty loop instead of an
    // exception. Subfolders are skipped and stay.
    for (const auto& entry : fs::directory_iterator(FilesDir(), ec)) {
        if (!entry.is_regular_file()) continue;
        fs::remove(entry.path(), ec);
        engine::Log::Info("deleted " + entry.path().string());
    }
}

// Returns bare names without the folder, in the form ReadBytes and DeleteFile take. Their order is
// that of the directory listing, which is unspecified.
std::vector<std::string> IPlayerPrefs::FileData::GetNamesFile() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(FilesDir(), ec)) {
        if (!entry.is_regular_file()) continue;
        names.push_back(entry.path().filename().string());
        engine::Log::Info("File Name: " + names.back());
    }
    return names;
}
