#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/Json.h"

namespace engine {
class PrefsStore;
}

// The game's facade over the preference store that is currently open: typed
// gets and sets (booleans as 1/0), whole records as compact JSON text under one
// key.
//
// What "saved" means, level by level:
// - Set*() (and every record's own Save(), which ends in one) writes to the
//   store's memory: later reads see it at once, nothing is on disk yet.
// - CommitPending() and Save() commit everything pending to the file in one
//   transaction; from then on it survives a kill. The game manager commits at
//   the end of every frame that left something pending, and the board writes its
//   running record (coins and experience included) at least twice a second of
//   game time, so a kill costs at most about half a second of play.
// - Copying the log into the main file (a checkpoint) happens off the game's
//   thread and changes nothing a reader sees.
//
// The app opens the store once at start (Open or OpenDefault); tests open one
// in a temporary folder or in memory. Every operation needs an open store and
// throws std::logic_error without one.
class IPlayerPrefs {
  public:
    IPlayerPrefs() = delete;

    // Opens the store in `dataDir` (created when missing), closing the current
    // one first. Throws engine::StoreError when the folder cannot be used.
    static void Open(const std::filesystem::path& dataDir);
    static void OpenDefault();
    static void OpenInMemory();
    // Saves pending changes (logging a failure) and releases the store.
    static void Close();
    static bool IsOpen();
    static engine::PrefsStore& Store();
    // The folder of the open store (the default data folder for a store in memory).
    static std::filesystem::path DataDir();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // A NaN is not kept by the file: it reads back as absent after a reopen.
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);

    // Stores the compact JSON text of `data`.
    template <class T> static void Set(const std::string& key, const T& data) {
        SetString(key, engine::ToJsonText(data));
    }
    // A new record read from the text under `key`; null when the key is absent
    // or holds empty text. Text that is not the record's JSON throws engine::JsonError.
    template <class T> static std::shared_ptr<T> Get(const std::string& key) {
        if (!HasKey(key)) return nullptr;
        const std::string text = GetString(key, "");
        if (text.empty()) return nullptr;
        auto record = std::make_shared<T>();
        engine::FromJsonText(text, *record);
        return record;
    }

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes all pending changes, waiting for a lock another connection holds
    // (the way out: quit, close). A refused write is logged and rethrown as
    // engine::StoreError; the file keeps what the last save wrote.
    static void Save();
    // The commit of the running game: never waits and never throws. A refused
    // commit keeps everything pending for the next call and is logged once when
    // the refusals start and once when a commit succeeds again. False while the
    // changes are still pending; true without an open store.
    static bool CommitPending();
    // The line the player sees while commits keep failing (empty when they succeed).
    static const std::string& SaveProblem();

    // Whole records as binary (CBOR) files in the app's private folder: the
    // folder `files/` inside the data folder, apart from the store itself.
    class FileData {
      public:
        FileData() = delete;
        // The folder followed by "/".
        static std::string DeviceDataPath();

        template <class T> static void SaveFile(const T& playerInfo, const std::string& filename) {
            ConfigSettings();
            WriteBytes(filename, engine::ToCbor(playerInfo));
        }
        // Null when the file does not exist or is empty; a file that does not
        // hold a T throws engine::JsonError.
        template <class T> static std::shared_ptr<T> LoadFile(const std::string& filename) {
            ConfigSettings();
            std::vector<std::uint8_t> bytes;
            if (!ReadBytes(filename, bytes) || bytes.empty()) return nullptr;
            auto record = std::make_shared<T>();
            engine::FromCbor(bytes, *record);
            return record;
        }
        static void DeleteFile(const std::string& filename);
        static bool Exists(const std::string& fileName);
        static void ClearSaveFile();
        static std::vector<std::string> GetNamesFile();
        // The serializer needs no preparation; kept as the point every save and load passes.
        static void ConfigSettings();

      private:
        static void WriteBytes(const std::string& filename, const std::vector<std::uint8_t>& bytes);
        static bool ReadBytes(const std::string& filename, std::vector<std::uint8_t>& bytes);
    };
};
