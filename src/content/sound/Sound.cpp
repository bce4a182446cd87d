#include "content/sound/Sound.h"

#include <algorithm>
#include <stdexcept>

#include "content/sound/Recipes.h"

namespace content::sound {
namespace {

struct Clip {
    const char* name;
    synth::Buffer (*render)();
    bool music;
};

constexpr Clip kClips[] = {
    {"buttonClick", recipes::ButtonClick, false},
    {"collect", recipes::Collect, false},
    {"bonus", recipes::Bonus, false},
    {"move", recipes::Move, false},
    {"merge", recipes::Merge, false},
    {"run", recipes::Run, false},
    {"openBox", recipes::OpenBox, false},
    {"newCharacter", recipes::NewCharacter, false},
    {"upgrade", recipes::Upgrade, false},
    {"bigCollect", recipes::BigCollect, false},
    {"moveTutorial", recipes::MoveTutorial, false},
    {"transfer", recipes::Transfer, false},
    {"backgroundMusicNormal", recipes::MusicNormal, true},
    {"backgroundMusicRun", recipes::MusicRun, true},
};

// Every effect peaks here, before the per-sound volume scale applied when it is played.
constexpr float kEffectPeakDb = -3.0f;

const Clip* Find(const std::string& name) {
    const auto it =
        std::find_if(std::begin(kClips), std::end(kClips), [&](const Clip& c) { return name == c.name; });
    return it == std::end(kClips) ? nullptr : &*it;
}

} // namespace

const std::vector<std::string>& ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Clip& c : kClips)
            v.emplace_back(c.name);
        return v;
    }();
    return names;
}

bool IsMusic(const std::string& clipName) {
    const Clip* c = Find(clipName);
    return c && c->music;
}

engine::Pcm Synthesize(const std::string& clipName) {
    const Clip* clip = Find(clipName);
    if (!clip) throw std::invalid_argument("sound: no clip named \"" + clipName + "\"");
    synth::Buffer b = clip->render();
    if (!clip->music) {
        // Sweeps and short envelopes leave a little offset; a high-pass well below any pitch
        // removes it, and the release keeps the clip from ending on a click.
        synth::HighPass(b, 30.0f);
        synth::FadeOut(b, 0.025);
        synth::NormalizePeak(b, kEffectPeakDb);
    }
    return synth::ToPcm(b);
}

} // namespace content::sound
