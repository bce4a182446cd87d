#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Sprite;
class AudioClip;
} // namespace engine

namespace content {
namespace art {
class ArtLibrary;
}

// The run's pictures and sounds, made by our own code from the data in assets/.
// Pictures are drawn on first use and kept; sounds are synthesized off the main
// thread so the first frame never waits for them.
class ContentAssets {
  public:
    struct Options {
        std::filesystem::path assetsDir;
        // Pictures are drawn at this fraction of the 1080×1920 reference; sprites keep
        // their reference size in world and canvas units whatever the scale.
        double artScale = 1.0;
        // Without sound, clips are empty (tests, --mute, headless).
        bool sound = true;
        bool music = true;
    };

    static void Initialize(const Options& options);
    static void Shutdown();
    static bool Initialized();
    static const Options& options();

    static art::ArtLibrary& Art();
    // The picture `id` as a sprite with the given pivot, cached per (id, pivot).
    // Nine-slice pictures carry their borders. Throws for an unknown id.
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& id, glm::vec2 pivot = {0.5f, 0.5f});
    // Pixels per world unit of every sprite at the current art scale.
    static float PixelsPerUnit();

    // An effect clip by its sound-manager name (waits for the effects on first use,
    // a few milliseconds); null when sound is off.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // A music loop, or null while it is still being made (or when music is off).
    static std::shared_ptr<engine::AudioClip> MusicIfReady(const std::string& name);
};

} // namespace content
