#include "content/ContentAssets.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtDiskCache.h"
#include "content/art/ArtLibrary.h"
#include "content/sound/Sound.h"
#include "foundation/GameServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Threads.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace content {
namespace {

using ClipMap = std::map<std::string, std::shared_ptr<engine::AudioClip>>;
using SpriteKey = std::pair<std::string, std::pair<float, float>>;

constexpr std::size_t kSpriteBudgetAtReference = std::size_t{16} << 20;
// What the art library keeps besides: pictures the templates copy once
// (backgrounds, figures' parts) are needed only until they are copied.
constexpr std::size_t kArtBudgetAtReference = std::size_t{8} << 20;
// Seconds of nothing but the idle motion before a picture lets its pixels go to the device.
constexpr double kIdleBeforeLettingGo = 0.5;
// Back on the board, what nothing shows is kept within this share of the budgets:
// the board's own pictures are in use, the rest belonged to screens now closed.
constexpr std::size_t kSpareShare = 8;

// Sprites by (id, pivot). `live` finds a sprite again for as long as anything
// holds it, so a picture on screen is never made twice; `kept` holds the most
// recently asked for, most recent first, within the byte budget.
struct SpriteCache {
    struct Kept {
        std::shared_ptr<engine::Sprite> sprite;
        std::size_t bytes = 0;
        std::list<SpriteKey>::iterator order;
    };
    std::map<SpriteKey, std::weak_ptr<engine::Sprite>> live;
    std::map<SpriteKey, Kept> kept;
    std::list<SpriteKey> recent;
    std::size_t keptBytes = 0;
    std::size_t budget = 0;
    // Ids whose resource asset is made here: letting one go lets the resources' copy go too.
    std::set<std::string> loaderIds;
    // Sizes of the pictures of closed screens let go, so that a screen opened
    // again gets its sprites at once and their pixels a few frames later.
    std::map<SpriteKey, std::pair<int, int>> letGo;

    std::shared_ptr<engine::Sprite> Find(const SpriteKey& key) {
        if (auto it = kept.find(key); it != kept.end()) {
            recent.splice(recent.begin(), recent, it->second.order);
            return it->second.sprite;
        }
        auto it = live.find(key);
        if (it == live.end()) return nullptr;
        std::shared_ptr<engine::Sprite> sprite = it->second.lock();
        if (!sprite)
            live.erase(it);
        else
            Keep(key, sprite);
        return sprite;
    }

    void Keep(const SpriteKey& key, const std::shared_ptr<engine::Sprite>& sprite) {
        live[key] = sprite;
        recent.push_front(key);
        const std::size_t bytes = sprite->texture() ? sprite->texture()->byteSize() : 0;
        kept[key] = Kept{sprite, bytes, recent.begin()};
        keptBytes += bytes;
        // The newest stays whatever its size: it is about to be shown.
        while (keptBytes > budget && recent.size() > 1)
            Release(recent.back());
    }

    // Held by nothing but the cache and the resources' copy.
    bool Unused(const SpriteKey& key, const Kept& k) const {
        const bool resourceCopy = key.second == std::make_pair(0.5f, 0.5f) && loaderIds.count(key.first);
        return k.sprite.use_count() <= (resourceCopy ? 2 : 1);
    }

    // Lets go of the kept sprites nothing else holds until those left take at
    // most `spare` bytes: the largest first, as they cost the least to draw
    // again for their bytes (a background against a page of portraits), and of
    // equal sizes the least recently asked for.
    void ReleaseUnused(std::size_t spare) {
        std::vector<std::pair<std::size_t, SpriteKey>> unused; // bytes, key; most recent first
        std::size_t unusedBytes = 0;
        for (const SpriteKey& key : recent)
            if (const Kept& k = kept.at(key); Unused(key, k)) {
                unused.emplace_back(k.bytes, key);
                unusedBytes += k.bytes;
            }
        std::stable_sort(unused.begin(), unused.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = unused.rbegin(); it != unused.rend() && unusedBytes > spare; ++it) {
            unusedBytes -= it->first;
            LetGo(it->second);
        }
    }

    void LetGo(const SpriteKey& key) {
        auto it = kept.find(key);
        if (it == kept.end() || !Unused(key, it->second)) return;
        if (const auto& texture = it->second.sprite->texture())
            letGo[key] = {texture->width(), texture->height()};
        Release(key);
    }

    void Release(SpriteKey key) {
        auto it = kept.find(key);
        if (it == kept.end()) return;
        keptBytes -= it->second.bytes;
        recent.erase(it->second.order);
        kept.erase(it);
        if (key.second == std::make_pair(0.5f, 0.5f) && loaderIds.count(key.first))
            engine::Resources::UnloadAsset(key.first);
    }
};

// A picture of a closed screen drawn again off the main thread. The sprite is
// handed out at once, transparent, at the size it had; the pixels follow.
struct Redraw {
    std::weak_ptr<engine::Sprite> sprite;
    std::string id;
    std::future<engine::Image> image; // not valid while it waits for a worker
};

// Workers drawing again at once: a screen's pictures in a frame or two, and
// the game's own thread left alone.
unsigned RedrawWorkers() {
    return std::clamp(engine::UsableThreads(), 2u, 5u) - 1;
}

struct State {
    ContentAssets::Options options;
    // Before the library: its writes of a start's pictures finish after the library is gone.
    std::shared_ptr<engine::PictureCache> disk;
    // Shared with the sources of the textures that let their pixels go.
    std::shared_ptr<art::ArtLibrary> art;
    SpriteCache sprites;
    std::shared_future<ClipMap> effects;
    std::shared_future<ClipMap> music;
    ClipMap effectClips;
    ClipMap musicClips;
    bool effectsTaken = false;
    // Where no thread can make the sounds: the clips still to make, effects
    // first, one a frame from the second frame on (music when the screen is
    // quiet), so the first frame waits for none of them; an effect asked for
    // before its turn is made then.
    std::vector<std::string> toSynthesize;
    // How the composed pictures are put together again, by id.
    std::map<std::string, ContentAssets::Composer> composers;
    // Sizes of pictures learned ahead of their first showing, by id.
    std::map<std::string, std::pair<int, int>> foreseen;
    // Last, so that the drawings still running finish before the library goes.
    std::list<Redraw> redraws;
    std::future<std::vector<std::pair<std::string, std::pair<int, int>>>> foreseeing;
};

// What a worker hands over: the picture, its edges bled as every texture's
// are, so that the main thread only swaps it in.
engine::Image RedrawnImage(const art::ArtLibrary& art, const std::string& id) {
    engine::Image image = art.Render(id);
    engine::BleedTransparentEdges(image);
    return image;
}

// The same for a composed picture, from fresh drawings of what it is made of.
engine::Image RecomposedImage(const art::ArtLibrary& art, const ContentAssets::Composer& compose) {
    engine::Image image = compose([&art](const std::string& id) { return art.Render(id); });
    engine::BleedTransparentEdges(image);
    return image;
}

// Lets the synthesis threads finish before their results go away.
void Release(std::unique_ptr<State>& state) {
    if (!state) return;
    if (state->effects.valid()) state->effects.wait();
    if (state->music.valid()) state->music.wait();
    state.reset();
}

// The run's content: none before Initialize, and it goes with the run's services.
struct RunContent {
    std::unique_ptr<State> state;
    ~RunContent() { Release(state); }
};

// How a sprite's texture gets its pixels again once it let them go to the
// device: drawn anew, as a worker would (nothing, with a warning, once the
// run's library is gone or the drawing fails).
std::function<engine::Image()> SourceOf(const State& s, const std::string& id) {
    std::optional<ContentAssets::Composer> compose;
    if (auto it = s.composers.find(id); it != s.composers.end()) compose = it->second;
    return [art = std::weak_ptr<const art::ArtLibrary>(s.art), id, compose]() -> engine::Image {
        const auto library = art.lock();
        try {
            if (library) return compose ? RecomposedImage(*library, *compose) : RedrawnImage(*library, id);
        } catch (const std::exception& e) {
            engine::Log::Warning("Sprite " + id + ": " + e.what());
        }
        return {};
    };
}

// Of the sprites whose textures the device holds, one lets its pixels go (a
// pass over them, a few milliseconds for the largest): one a frame, and only
// once nothing but the idle motion has moved for a while, so that no busy
// frame pays for it. A picture on screen is then held once, on the device.
void LetOnePictureGo(State& s) {
    if (engine::Time::idleSeconds() < kIdleBeforeLettingGo) return;
    for (const auto& [key, weak] : s.sprites.live) {
        const auto sprite = weak.lock();
        const auto& texture = sprite ? sprite->texture() : nullptr;
        if (texture && texture->hasSource() && texture->pixelsHeld() && texture->LetPixelsGo()) return;
    }
}

std::unique_ptr<State>& Held() {
    return GameServices::Current().Get<RunContent>().state;
}

State& Get() {
    const auto& state = Held();
    if (!state) throw std::logic_error("the content assets are used before they were initialised");
    return *state;
}

ClipMap Synthesize(bool wantMusic) {
    ClipMap out;
    for (const std::string& name : sound::ClipNames()) {
        if (sound::IsMusic(name) != wantMusic) continue;
        out[name] = engine::AudioClip::Create(name, sound::Synthesize(name));
    }
    return out;
}

// The clip `name` of the list still to make, made now (nothing when it is not
// on it). By value: the name may be the list's own entry, erased here.
void SynthesizeNow(State& s, std::string name) {
    const auto it = std::find(s.toSynthesize.begin(), s.toSynthesize.end(), name);
    if (it == s.toSynthesize.end()) return;
    s.toSynthesize.erase(it);
    (sound::IsMusic(name) ? s.musicClips : s.effectClips)[name] =
        engine::AudioClip::Create(name, sound::Synthesize(name));
}

bool MusicToMake(const State& s) {
    return std::any_of(s.toSynthesize.begin(), s.toSynthesize.end(),
                       [](const std::string& name) { return sound::IsMusic(name); });
}

void StartRedraws(State& s) {
    unsigned running = 0;
    for (const Redraw& r : s.redraws)
        running += r.image.valid() ? 1 : 0;
    for (Redraw& r : s.redraws) {
        if (running >= RedrawWorkers()) break;
        if (r.image.valid() || r.sprite.expired()) continue;
        if (auto composer = s.composers.find(r.id); composer != s.composers.end())
            // A copy: the worker must not share the map's entry with the main thread.
            r.image =
                std::async(engine::BackgroundLaunch(), RecomposedImage, std::cref(*s.art), composer->second);
        else
            r.image = std::async(engine::BackgroundLaunch(), RedrawnImage, std::cref(*s.art), r.id);
        ++running;
    }
}

} // namespace

struct ContentAssets::ReadingAhead {
    std::filesystem::path assetsDir, cacheDir;
    double artScale = 0;
    art::ArtCatalog catalog;
    std::shared_ptr<engine::PictureCache> disk;
};

std::shared_ptr<ContentAssets::ReadingAhead> ContentAssets::ReadAhead(const std::filesystem::path& assetsDir,
                                                                      double artScale,
                                                                      const std::filesystem::path& cacheDir) {
    if (cacheDir.empty()) return nullptr;
    auto ahead = std::make_shared<ReadingAhead>();
    try {
        ahead->catalog = art::LoadArtCatalog(assetsDir);
        ahead->assetsDir = assetsDir;
        ahead->cacheDir = cacheDir;
        ahead->artScale = artScale;
        ahead->disk = std::make_shared<engine::PictureCache>(cacheDir, art::ArtCacheKey(ahead->catalog, artScale));
    } catch (const std::exception&) {
        return nullptr;
    }
    ahead->disk->Preload();
    return ahead;
}

void ContentAssets::Initialize(const Options& options) {
    Shutdown();
    auto s = std::make_unique<State>();
    s->options = options;
    s->options.readingAhead.reset();
    // Reading ahead for another scale (a window that opened at another size) is
    // another key's pictures: let go, and this run's own read ahead instead.
    const auto& ahead = options.readingAhead;
    const bool takeOver = ahead && ahead->disk && !options.pictureCacheDir.empty() &&
                          ahead->assetsDir == options.assetsDir && ahead->cacheDir == options.pictureCacheDir &&
                          ahead->artScale == options.artScale;
    s->art = std::make_shared<art::ArtLibrary>(takeOver ? std::move(ahead->catalog)
                                                        : art::LoadArtCatalog(options.assetsDir),
                                               options.artScale);
    if (!options.pictureCacheDir.empty()) {
        if (takeOver) {
            s->disk = std::move(ahead->disk);
        } else {
            s->disk = std::make_shared<engine::PictureCache>(
                options.pictureCacheDir, art::ArtCacheKey(s->art->catalog(), options.artScale));
            // What the last start read comes in while the rest of the start is built.
            s->disk->Preload();
        }
        s->art->SetDiskCache(s->disk);
    }
    if (ahead) ahead->disk.reset();
    const double area = options.artScale * options.artScale;
    s->sprites.budget =
        options.spriteBudget
            ? options.spriteBudget
            : static_cast<std::size_t>(std::llround(static_cast<double>(kSpriteBudgetAtReference) * area));
    s->art->SetBudget(
        static_cast<std::size_t>(std::llround(static_cast<double>(kArtBudgetAtReference) * area)));
    if (options.sound && engine::kThreadsAvailable) {
        s->effects = std::async(engine::BackgroundLaunch(), [] { return Synthesize(false); }).share();
        if (options.music)
            s->music = std::async(engine::BackgroundLaunch(), [] { return Synthesize(true); }).share();
    } else if (options.sound) {
        for (const bool music : {false, true})
            for (const std::string& name : sound::ClipNames())
                if (sound::IsMusic(name) == music && (!music || options.music))
                    s->toSynthesize.push_back(name);
    }
    Held() = std::move(s);
}

void ContentAssets::DeliverRedrawn() {
    const auto& held = Held();
    if (!held) return;
    State& s = *held;
    if (!s.toSynthesize.empty() && engine::Time::frameCount() >= 2) {
        // A piece of music takes a few tenths of a second to make: while nothing
        // but the idle motion moves (or, at the latest, half a minute in).
        const std::string& next = s.toSynthesize.front();
        if (!sound::IsMusic(next) || engine::Time::idleSeconds() >= 1.0 ||
            engine::Time::realtimeSinceStartup() > 30)
            SynthesizeNow(s, next);
    }
    for (auto it = s.redraws.begin(); it != s.redraws.end();) {
        if (!it->image.valid()) {
            // Nothing shows it any more: it is drawn when next asked for.
            it = it->sprite.expired() ? s.redraws.erase(it) : std::next(it);
            continue;
        }
        if (it->image.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
            ++it;
            continue;
        }
        try {
            engine::Image image = it->image.get();
            const auto sprite = it->sprite.lock();
            const auto& texture = sprite ? sprite->texture() : nullptr;
            if (texture && texture->width() == image.width && texture->height() == image.height) {
                texture->Update(std::move(image));
                if (!texture->hasSource()) texture->SetSource(SourceOf(s, it->id));
            }
        } catch (const std::exception& e) {
            engine::Log::Warning("Sprite " + it->id + ": " + e.what());
        }
        it = s.redraws.erase(it);
    }
    StartRedraws(s);
    LetOnePictureGo(s);
    if (s.foreseeing.valid() &&
        s.foreseeing.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        try {
            for (auto& [id, size] : s.foreseeing.get())
                s.foreseen.emplace(std::move(id), size);
        } catch (const std::exception& e) {
            // Only lost foresight: those pictures are drawn at once when asked for.
            engine::Log::Warning(std::string("Sprite sizes: ") + e.what());
        }
    }
}

std::vector<std::string> ContentAssets::ScreenPictureIds() {
    std::vector<std::string> ids = Get().art->Ids();
    std::erase_if(ids, [](const std::string& id) {
        const bool figure = id.starts_with("president/") && !id.ends_with("/icon");
        return figure || id.starts_with("area/");
    });
    return ids;
}

void ContentAssets::Foresee(std::vector<std::string> ids) {
    State& s = Get();
    if (!s.options.redrawInBackground || !engine::kThreadsAvailable || s.foreseeing.valid()) return;
    std::erase_if(ids, [&s](const std::string& id) { return s.foreseen.count(id) > 0; });
    if (ids.empty()) return;
    s.foreseeing = std::async(
        engine::BackgroundLaunch(),
        [&art = *s.art](const std::vector<std::string>& wanted) {
            std::vector<std::pair<std::string, std::pair<int, int>>> sizes;
            for (const std::string& id : wanted) {
                try {
                    const engine::Image image = art.Render(id);
                    sizes.emplace_back(id, std::make_pair(image.width, image.height));
                } catch (const std::exception&) {
                    // An id the catalog cannot draw is drawn (and reported) when asked for.
                }
            }
            return sizes;
        },
        std::move(ids));
}

bool ContentAssets::Foreseen(const std::string& id) {
    return Get().foreseen.count(id) > 0;
}

bool ContentAssets::Foreseeing() {
    State& s = Get();
    return s.foreseeing.valid();
}

std::size_t ContentAssets::PendingRedraws() {
    const auto& held = Held();
    return held ? held->redraws.size() : 0;
}

void ContentAssets::Shutdown() {
    Release(Held());
}

bool ContentAssets::Initialized() {
    return Held() != nullptr;
}

const ContentAssets::Options& ContentAssets::options() {
    return Get().options;
}

art::ArtLibrary& ContentAssets::Art() {
    return *Get().art;
}

void ContentAssets::EndStartUp() {
    const auto& held = Held();
    if (!held) return;
    held->art->SetDiskCache(nullptr);
    if (held->disk) held->disk->EndStart();
}

const engine::PictureCache* ContentAssets::DiskCache() {
    const auto& held = Held();
    return held ? held->disk.get() : nullptr;
}

void ContentAssets::FlushDiskCache() {
    const auto& held = Held();
    if (held && held->disk) held->disk->Flush();
}

float ContentAssets::PixelsPerUnit() {
    return static_cast<float>(100.0 * Get().options.artScale);
}

namespace {

// A cached sprite of `key`, made by `draw` (at once) or, for a picture let go
// before, handed out blank at its size and drawn again on a worker.
std::shared_ptr<engine::Sprite> MakeSprite(State& s, const SpriteKey& key, const engine::Borders& border,
                                           const std::function<engine::Image()>& draw) {
    const glm::vec2 pivot(key.second.first, key.second.second);
    // A picture drawn below the art scale keeps its size in the world.
    const float pixelsPerUnit = s.composers.count(key.first)
                                    ? ContentAssets::PixelsPerUnit()
                                    : static_cast<float>(100.0 * s.art->ScaleOf(key.first));
    std::shared_ptr<engine::Sprite> sprite;
    std::optional<std::pair<int, int>> size;
    if (auto shape = s.sprites.letGo.extract(key))
        size = shape.mapped();
    else if (auto ahead = s.foreseen.find(key.first); ahead != s.foreseen.end() && !s.art->Holds(key.first))
        // A first showing: drawn ahead of nothing else, like a picture let go.
        size = ahead->second;
    if (size && s.options.redrawInBackground) {
        // Edges are bled by the worker; the blank needs none.
        engine::TextureOptions options;
        options.bleedEdges = false;
        auto texture = engine::Texture::Create(engine::Image(size->first, size->second), options);
        sprite = engine::Sprite::Create(std::move(texture), {}, pivot, pixelsPerUnit, border);
        s.redraws.push_back(Redraw{sprite, key.first, {}});
        StartRedraws(s);
    } else {
        // The texture holds the pixels; the library keeps no second copy.
        sprite = engine::Sprite::FromImage(draw(), pivot, pixelsPerUnit, border);
        sprite->texture()->SetSource(SourceOf(s, key.first));
    }
    sprite->SetName(key.first);
    s.sprites.Keep(key, sprite);
    return sprite;
}

} // namespace

std::shared_ptr<engine::Sprite> ContentAssets::Sprite(const std::string& id, glm::vec2 pivot) {
    State& s = Get();
    SpriteKey key{id, {pivot.x, pivot.y}};
    if (auto found = s.sprites.Find(key)) return found;
    engine::Borders border;
    if (auto b = s.art->Border(id)) {
        border.left = static_cast<float>(b->left);
        border.top = static_cast<float>(b->top);
        border.right = static_cast<float>(b->right);
        border.bottom = static_cast<float>(b->bottom);
    }
    return MakeSprite(s, key, border, [&] { return s.art->Take(id); });
}

std::shared_ptr<engine::Sprite> ContentAssets::ComposedSprite(const std::string& id, Composer compose) {
    State& s = Get();
    SpriteKey key{id, {0.5f, 0.5f}};
    if (auto found = s.sprites.Find(key)) return found;
    const Composer& kept = s.composers.emplace(id, std::move(compose)).first->second;
    return MakeSprite(s, key, {},
                      [&] { return kept([&s](const std::string& part) { return s.art->Take(part); }); });
}

void ContentAssets::RegisterSpriteLoader(const std::string& id) {
    Get().sprites.loaderIds.insert(id);
    engine::Resources::RegisterAssetLoader<engine::Sprite>(id, [id] { return Sprite(id); });
}

std::size_t ContentAssets::KeptSpriteBytes() {
    return Get().sprites.keptBytes;
}

std::size_t ContentAssets::SpriteBudget() {
    return Get().sprites.budget;
}

std::size_t ContentAssets::SpareSpriteBudget() {
    return Get().sprites.budget / kSpareShare;
}

void ContentAssets::LetGoIfUnused(const std::string& id, glm::vec2 pivot) {
    if (const auto& held = Held()) held->sprites.LetGo({id, {pivot.x, pivot.y}});
}

void ContentAssets::ReleaseUnused() {
    State& s = Get();
    s.sprites.ReleaseUnused(s.sprites.budget / kSpareShare);
    s.art->ReleaseDownTo(s.art->budget() / kSpareShare);
}

std::vector<std::weak_ptr<engine::Sprite>> ContentAssets::LiveSprites() {
    std::vector<std::weak_ptr<engine::Sprite>> out;
    for (const auto& [key, sprite] : Get().sprites.live)
        if (!sprite.expired()) out.push_back(sprite);
    return out;
}

std::vector<std::weak_ptr<engine::Sprite>> ContentAssets::KeptSprites() {
    std::vector<std::weak_ptr<engine::Sprite>> out;
    for (const auto& [key, kept] : Get().sprites.kept)
        out.push_back(kept.sprite);
    return out;
}

std::shared_ptr<engine::AudioClip> ContentAssets::Clip(const std::string& name) {
    State& s = Get();
    if (!s.options.sound) return nullptr;
    if (!engine::kThreadsAvailable) {
        if (!sound::IsMusic(name)) SynthesizeNow(s, name);
    } else if (!s.effectsTaken) {
        s.effectClips = s.effects.get();
        s.effectsTaken = true;
    }
    auto it = s.effectClips.find(name);
    return it == s.effectClips.end() ? nullptr : it->second;
}

std::shared_ptr<engine::AudioClip> ContentAssets::MusicIfReady(const std::string& name) {
    State& s = Get();
    if (!engine::kThreadsAvailable) {
        // Made a clip a frame: given once every piece of music is there.
        if (MusicToMake(s)) return nullptr;
    } else {
        if (!s.music.valid()) return nullptr;
        if (s.musicClips.empty()) {
            if (s.music.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return nullptr;
            s.musicClips = s.music.get();
        }
    }
    auto it = s.musicClips.find(name);
    return it == s.musicClips.end() ? nullptr : it->second;
}

} // namespace content
