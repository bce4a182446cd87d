/*
 * Maps clip names to the manager's fields and plays each named sound at its own fixed volume. The
 * play methods pass their clip through Sfx or Music to the registered SoundController, and do
 * nothing while there is none. Instance finds the asset in the resources and keeps only a weak
 * reference to it, in the state of the current game services.
 */
#include "audio/SoundManager.h"

#include <stdexcept>

#include "audio/SoundController.h"
#include "foundation/GameServices.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace {

struct FieldEntry {
    const char* name;
    SoundManager::Clip SoundManager::*member;
};

// Name look-up, ClipNames and FromClips all work from this table. A clip field added to the class
// needs a row here too, in declaration order, or FromClips throws for its name.
constexpr FieldEntry kFields[] = {
    {"buttonClick", &SoundManager::buttonClick},
    {"collect", &SoundManager::collect},
    {"bonus", &SoundManager::bonus},
    {"move", &SoundManager::move},
    {"merge", &SoundManager::merge},
    {"run", &SoundManager::run},
    {"openBox", &SoundManager::openBox},
    {"newCharacter", &SoundManager::newCharacter},
    {"upgrade", &SoundManager::upgrade},
    {"bigCollect", &SoundManager::bigCollect},
    {"moveTutorial", &SoundManager::moveTutorial},
    {"transfer", &SoundManager::transfer},
    {"backgroundMusicNormal", &SoundManager::backgroundMusicNormal},
    {"backgroundMusicRun", &SoundManager::backgroundMusicRun},
};

} // namespace

SoundManager* SoundManager::Instance() {
    struct Loaded {
        std::weak_ptr<SoundManager> asset;
        // Stands in while the asset is missing: it has no clips, so it plays nothing.
        SoundManager silent;
        // The missing asset was reported (once until it is found).
        bool reported = false;
    };
    Loaded& run = GameServices::Current().Get<Loaded>();
    // The quick path: as long as something still owns the asset, the resources are not asked
    // again. Once the last owner lets go, lock gives null and the asset is loaded anew.
    if (auto loaded = run.asset.lock()) return loaded.get();
    std::shared_ptr<SoundManager> asset = engine::Resources::LoadAsset<SoundManager>(ResourceName);
    if (!asset) {
        if (!run.reported) engine::Log::Error(ResourceName + " not found!");
        run.reported = true;
        // The weak reference stays empty here, so each later call tries the load again and picks
        // the asset up as soon as it is there.
        return &run.silent;
    }
    // Cleared on success, so that an asset lost again later is reported once more.
    run.reported = false;
    run.asset = asset;
    return asset.get();
}

const std::vector<std::string>& SoundManager::ClipNames() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const FieldEntry& f : kFields)
            out.emplace_back(f.name);
        return out;
    }();
    return names;
}

SoundManager::Clip* SoundManager::Field(const std::string& name) {
    // Compares name by name, with case counting, and applies the matching member pointer to this
    // object. The result points into the object and must not outlive it.
    for (const FieldEntry& f : kFields)
        if (name == f.name) return &(this->*f.member);
    return nullptr;
}

std::shared_ptr<SoundManager> SoundManager::FromClips(const std::map<std::string, Clip>& clips) {
    auto asset = std::make_shared<SoundManager>();
    for (const auto& [name, clip] : clips) {
        Clip* field = asset->Field(name);
        // The throw drops the half-filled asset, so a caller gets either every clip it named or
        // nothing.
        if (!field) throw std::invalid_argument("SoundManager has no clip named \"" + name + "\"");
        *field = clip;
    }
    return asset;
}

void SoundManager::Sfx(const Clip& clip, float volumeScale) {
    if (SoundController* controller = SoundController::Instance()) controller->PlaySFXClip(clip, volumeScale);
}

void SoundManager::Music(const Clip& clip) {
    // The 1.0f only fills the parameter; PlayMusicClip ignores it, and the music's loudness comes
    // from its source.
    if (SoundController* controller = SoundController::Instance()) controller->PlayMusicClip(clip, 1.0f);
}

void SoundManager::PlaySoundButtonClick() {
    Sfx(buttonClick, 1.0f);
}
void SoundManager::PlayCollectSound() {
    Sfx(collect, 1.0f);
}
void SoundManager::PlayBonus() {
    Sfx(bonus, 1.0f);
}
void SoundManager::PlayMoveSound() {
    Sfx(move, 1.0f);
}
void SoundManager::PlayMergeSound() {
    // A scale on top of the effects source's own volume: with the source at 0.5, a merge sounds at
    // 0.15.
    Sfx(merge, 0.3f);
}
void SoundManager::PlayRunSound() {
    Sfx(run, 0.3f);
}
void SoundManager::PlayOpenBoxSound() {
    Sfx(openBox, 1.0f);
}
void SoundManager::PlayNewCharacter() {
    Sfx(newCharacter, 1.0f);
}
void SoundManager::PlayUpgrade() {
    Sfx(upgrade, 0.1f);
}
void SoundManager::PlayBigCollect() {
    Sfx(bigCollect, 1.0f);
}
void SoundManager::PlayMoveTutorial() {
    Sfx(moveTutorial, 1.0f);
}
void SoundManager::PlayTransfer() {
    Sfx(transfer, 1.0f);
}
void SoundManager::PlayBackgroundNormal() {
    Music(backgroundMusicNormal);
}
void SoundManager::PlayBackgroundRun() {
    Music(backgroundMusicRun);
}
