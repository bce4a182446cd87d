#include "content/ContentAssets.h"

#include <future>
#include <map>
#include <stdexcept>
#include <utility>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtLibrary.h"
#include "content/sound/Sound.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Sprite.h"

namespace content {
namespace {

using ClipMap = std::map<std::string, std::shared_ptr<engine::AudioClip>>;

struct State {
    ContentAssets::Options options;
    std::unique_ptr<art::ArtLibrary> art;
    std::map<std::pair<std::string, std::pair<float, float>>, std::shared_ptr<engine::Sprite>> sprites;
    std::shared_future<ClipMap> effects;
    std::shared_future<ClipMap> music;
    ClipMap effectClips;
    ClipMap musicClips;
    bool effectsTaken = false;
};

State* g_state = nullptr;

State& Get() {
    if (!g_state) throw std::logic_error("the content assets are used before they were initialised");
    return *g_state;
}

ClipMap Synthesize(bool wantMusic) {
    ClipMap out;
    for (const std::string& name : sound::ClipNames()) {
        if (sound::IsMusic(name) != wantMusic) continue;
        out[name] = engine::AudioClip::Create(name, sound::Synthesize(name));
    }
    return out;
}

} // namespace

void ContentAssets::Initialize(const Options& options) {
    Shutdown();
    auto s = std::make_unique<State>();
    s->options = options;
    s->art = std::make_unique<art::ArtLibrary>(art::LoadArtCatalog(options.assetsDir), options.artScale);
    if (options.sound) {
        s->effects = std::async(std::launch::async, [] { return Synthesize(false); }).share();
        if (options.music) s->music = std::async(std::launch::async, [] { return Synthesize(true); }).share();
    }
    g_state = s.release();
}

void ContentAssets::Shutdown() {
    if (!g_state) return;
    // Let the synthesis threads finish before their results go away.
    if (g_state->effects.valid()) g_state->effects.wait();
    if (g_state->music.valid()) g_state->music.wait();
    delete g_state;
    g_state = nullptr;
}

bool ContentAssets::Initialized() {
    return g_state != nullptr;
}

const ContentAssets::Options& ContentAssets::options() {
    return Get().options;
}

art::ArtLibrary& ContentAssets::Art() {
    return *Get().art;
}

float ContentAssets::PixelsPerUnit() {
    return static_cast<float>(100.0 * Get().options.artScale);
}

std::shared_ptr<engine::Sprite> ContentAssets::Sprite(const std::string& id, glm::vec2 pivot) {
    State& s = Get();
    auto key = std::make_pair(id, std::make_pair(pivot.x, pivot.y));
    auto it = s.sprites.find(key);
    if (it != s.sprites.end()) return it->second;
    const engine::Image& img = s.art->Get(id);
    engine::Borders border;
    if (auto b = s.art->Border(id)) {
        border.left = static_cast<float>(b->left);
        border.top = static_cast<float>(b->top);
        border.right = static_cast<float>(b->right);
        border.bottom = static_cast<float>(b->bottom);
    }
    auto sprite = engine::Sprite::FromImage(img, pivot, PixelsPerUnit(), border);
    sprite->SetName(id);
    s.sprites.emplace(std::move(key), sprite);
    return sprite;
}

std::shared_ptr<engine::AudioClip> ContentAssets::Clip(const std::string& name) {
    State& s = Get();
    if (!s.options.sound) return nullptr;
    if (!s.effectsTaken) {
        s.effectClips = s.effects.get();
        s.effectsTaken = true;
    }
    auto it = s.effectClips.find(name);
    return it == s.effectClips.end() ? nullptr : it->second;
}

std::shared_ptr<engine::AudioClip> ContentAssets::MusicIfReady(const std::string& name) {
    State& s = Get();
    if (!s.music.valid()) return nullptr;
    if (s.musicClips.empty()) {
        if (s.music.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
        s.musicClips = s.music.get();
    }
    auto it = s.musicClips.find(name);
    return it == s.musicClips.end() ? nullptr : it->second;
}

} // namespace content
