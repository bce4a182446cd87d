#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GameOptions.h"
#include "platform/core/Runtime.h"

namespace engine {
class Application;
class RenderDevice;
class RenderPass;
} // namespace engine

// The folder of the game's data files: $PRESIDIUM_ASSETS when set, else the source tree's assets/.
std::filesystem::path GameAssetsDir();

// A run of the game could not start; the message is one line for the user.
class GameStartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One run of the game: the store, the sound device, the screen (window, headless
// surface, or none for tests), the content, and the scene. The game starts
// when the session is made; frames run as the caller steps them.
class GameSession {
  public:
    struct Extra {
        std::vector<ScriptAction> script;
        // No drawing at all (logic tests): the null render device.
        bool nullDevice = false;
        // Sound clips are made (and played on the silent back end when headless).
        bool sound = false;
        // Pictures let go are drawn again on worker threads as in a window, even
        // when headless (tests of that path); by default only a window does.
        bool redrawInBackground = false;
        // Where the pictures drawn at start-up are kept for the next start;
        // empty: none (the program passes engine::PictureCache::DefaultDir()).
        std::filesystem::path pictureCacheDir;
        // How long after the last backup of the store the next is made while the game runs.
        std::chrono::steady_clock::duration backupEvery = std::chrono::hours(24);
    };

    // Throws GameStartError.
    GameSession(const GameOptions& options, Extra extra);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Application& app();
    engine::RenderDevice& device();
    engine::RenderPass& pass();

    // One frame of `dt` seconds.
    void Step(float dt = 1.0f / 60.0f);
    // Frames of 1/60 s until `seconds` of game time have passed (or the game quits).
    void StepSeconds(double seconds);
    bool hasQuit() const;
    // Quits normally: the quit handlers run and the store is saved and closed.
    void Finish();
    // Finish(), then puts away what outlives the process: the store closed (its
    // log folded into the file, the data folder unlocked) and the pictures
    // queued for the cache on disk written. What the session still holds is
    // memory, threads and devices, which the system takes back at the
    // process's end; it can still be destroyed the normal way.
    void FinishAndClose();
    // Waits for a backup of the store being made, if any.
    void WaitForBackup();

  private:
    // Gives the run's freed pages back once everything below is gone (as a new
    // process would start): pictures and the scene were the bulk of the heap.
    struct ReturnFreeHeap {
        ReturnFreeHeap() = default;
        ReturnFreeHeap(const ReturnFreeHeap&) = delete;
        ReturnFreeHeap& operator=(const ReturnFreeHeap&) = delete;
        ~ReturnFreeHeap();
    };
    ReturnFreeHeap returnFreeHeap_;
    // The engine's state of this run: made first, torn down last.
    engine::Runtime runtime_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
