#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class PictureCache;
class Sprite;
class AudioClip;
struct Image;
} // namespace engine

namespace content {
namespace art {
class ArtLibrary;
}

// The run's pictures and sounds, made by our own code from the data in assets/.
// Pictures are drawn on first use. A sprite stays the same object for as long as
// anything shows it; of the ones nothing uses any more, the most recently asked
// for are kept up to a byte budget and the rest are let go (and drawn again when
// asked for). Sounds are synthesized off the main thread so the first frame
// never waits for them (where there are no threads, a clip a frame after it).
class ContentAssets {
  public:
    // Pictures of the cache on disk read ahead before the run's content is made.
    struct ReadingAhead;

    struct Options {
        std::filesystem::path assetsDir;
        // Pictures are drawn at this fraction of the 1080×1920 reference; sprites keep
        // their reference size in world and canvas units whatever the scale.
        double artScale = 1.0;
        // Without sound, clips are empty (tests, --mute, headless).
        bool sound = true;
        bool music = true;
        // Bytes of sprite pixels kept for reuse; 0: 16 MB at the reference size,
        // scaled with the area of the pictures.
        std::size_t spriteBudget = 0;
        // A picture let go and asked for again is drawn again on worker threads
        // (handed out blank, its pixels a few frames later) so that reopening a
        // screen does not stall a frame; off, it is drawn at once. Runs stepped
        // faster than real time (headless) draw at once, so that what a frame
        // shows does not depend on how fast the machine is.
        bool redrawInBackground = true;
        // Where the pictures drawn at start-up are kept for the next start
        // (engine::PictureCache); empty: none, every start draws them.
        std::filesystem::path pictureCacheDir;
        // Reading ahead begun before the screen was open (ReadAhead); taken
        // over when it was begun for this folder, data and scale, else let go.
        std::shared_ptr<ReadingAhead> readingAhead;
    };
    // Begins reading, on a worker, what the last start at `artScale` read from
    // the cache in `cacheDir`, so that it comes in while the screen opens (the
    // longest step of a start) for a run that will draw at that scale. Null
    // without a cache, or when the data files do not read (Initialize then
    // says why).
    static std::shared_ptr<ReadingAhead> ReadAhead(const std::filesystem::path& assetsDir, double artScale,
                                                   const std::filesystem::path& cacheDir);

    static void Initialize(const Options& options);
    static void Shutdown();
    static bool Initialized();
    static const Options& options();

    static art::ArtLibrary& Art();
    // The start is over: pictures drawn from now on are not looked for in, or
    // added to, the cache on disk (what is being written still is).
    static void EndStartUp();
    // The cache on disk of this run, null when there is none.
    static const engine::PictureCache* DiskCache();
    // Waits until the pictures queued for the cache on disk are written.
    static void FlushDiskCache();
    // The picture `id` as a sprite with the given pivot, cached per (id, pivot).
    // Nine-slice pictures carry their borders. Throws for an unknown id.
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& id, glm::vec2 pivot = {0.5f, 0.5f});
    // A picture put together from the library's pictures (the parts of a figure
    // in one texture), cached under `id` with a centred pivot and kept and let
    // go like the library's own. `compose` gets the pictures it needs from its
    // argument and touches nothing else: a picture let go and asked for again
    // is composed again on a worker thread. A later call with the same id
    // keeps the first composer.
    using PictureSource = std::function<engine::Image(const std::string& id)>;
    using Composer = std::function<engine::Image(const PictureSource& picture)>;
    static std::shared_ptr<engine::Sprite> ComposedSprite(const std::string& id, Composer compose);
    // Pixels per world unit of every sprite at the current art scale.
    static float PixelsPerUnit();
    // Registers `id` with the resources as a sprite asset made here, so that a
    // picture the budget lets go is also let go by the resources.
    static void RegisterSpriteLoader(const std::string& id);
    // Bytes of the sprites kept for reuse, and the budget they are kept within.
    static std::size_t KeptSpriteBytes();
    static std::size_t SpriteBudget();
    // Back on the board with no screen open: of the sprites kept for reuse,
    // those nothing else holds are let go (the largest first) until they take
    // at most the spare budget, an eighth of the budget; the art library keeps
    // an eighth of its own. Screens opened again draw what they need anew.
    static void ReleaseUnused();
    // Lets go of the sprite of (`id`, `pivot`) when it is kept and nothing
    // else holds it, as ReleaseUnused would: asked for again, it comes at
    // once at its size and is drawn again on workers.
    static void LetGoIfUnused(const std::string& id, glm::vec2 pivot);
    static std::size_t SpareSpriteBudget();
    // A picture let go that way and asked for again comes at once as a
    // transparent sprite of its size, drawn again on worker threads; call
    // this once a frame to put the pixels of those drawn into their sprites.
    static void DeliverRedrawn();
    // Pictures being drawn again or waiting for a worker.
    static std::size_t PendingRedraws();
    // The pictures the screens and the transition show (the library's own but
    // the areas' and the figures' parts and poses, which the board draws at
    // start-up or composes itself).
    static std::vector<std::string> ScreenPictureIds();
    // Learns the sizes of these pictures ahead of need, each drawn once on one
    // worker thread (its pixels not kept), so that the first showing of a
    // screen gets them as it gets a picture let go: at once, blank at their
    // size, drawn on workers while the frames go on. Only when pictures are
    // drawn again in the background and threads exist (a browser build
    // without them draws at once, as before); call DeliverRedrawn every frame.
    static void Foresee(std::vector<std::string> ids);
    // Pictures whose size is known ahead (learned, or let go), and whether the
    // learning is still going on.
    static bool Foreseen(const std::string& id);
    static bool Foreseeing();
    // Every sprite made since Initialize that is still alive (checks that
    // nothing outlives the run, or a screen that showed it).
    static std::vector<std::weak_ptr<engine::Sprite>> LiveSprites();
    // The sprites kept for reuse now (what the budget holds besides what is in use).
    static std::vector<std::weak_ptr<engine::Sprite>> KeptSprites();

    // An effect clip by its sound-manager name (waits for the effects on first use,
    // a few milliseconds); null when sound is off.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name);
    // A music loop, or null while it is still being made (or when music is off).
    static std::shared_ptr<engine::AudioClip> MusicIfReady(const std::string& name);
};

} // namespace content
