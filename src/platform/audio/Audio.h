#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {

class Application;

// The audio back end in use.
class Audio {
  public:
    struct Options {
        bool mute = false;     // --mute: no sound device at all
        bool headless = false; // --headless: runs faster than real time, nothing to hear
    };

    // Opens the sound device, or the silent back end when the options ask for
    // silence or no device can be opened (logged as information).
    static AudioBackend& Init(const Options& options);
    // The back end in use; the silent one until Init opens another.
    static AudioBackend& backend();
    // Replaces the back end (tests); every voice of the old one stops.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Stops everything and closes the device; the silent back end takes over.
    static void Shutdown();

    // Runs the back end's per-frame step in `app` (the run does it when the application starts).
    static void InstallFrameHook(Application& app);
};

} // namespace engine
