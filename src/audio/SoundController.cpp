/*
 * Keeps the two sound switches in the player preferences and carries them, with the volume
 * options, over to the audio sources. A setter stores its value and then raises an event. An
 * enabled controller answers by reading the stored values again, so the preferences stay the one
 * source of truth and the switches can be set with no controller around. Switches act through mute
 * and options through volume, so neither disturbs the other.
 */
#include "audio/SoundController.h"

#include <any>

#include "foundation/EventDispatcher.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/PlayerOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

bool SoundController::SoundEnable() {
    return IPlayerPrefs::GetBool(SOUND_KEY, true);
}

void SoundController::SetSoundEnable(bool value) {
    // Stored before the event goes out: ApplySwitches ignores the event's value and reads the
    // preference, so the other order would apply the old setting.
    IPlayerPrefs::SetBool(SOUND_KEY, value);
    EventDispatcher::Instance().Dispatch(EventKey::SOUND_CHANGE, std::any(value));
}

bool SoundController::SfxEnable() {
    return IPlayerPrefs::GetBool(SFX_KEY, true);
}

void SoundController::SetSfxEnable(bool value) {
    IPlayerPrefs::SetBool(SFX_KEY, value);
    EventDispatcher::Instance().Dispatch(EventKey::SFX_CHANGE, std::any(value));
}

void SoundController::Awake() {
    // Read before ApplyVolumes overwrites the sources' volumes. Taken afterwards, the base would
    // already be scaled: 0.8 at option 50 becomes 0.4, and the next pass would make it 0.2.
    if (music) musicBaseVolume = music->volume();
    if (sfx) sfxBaseVolume = sfx->volume();
    ApplySwitches();
    ApplyVolumes();
    if (instance() && instance().get() != this) {
        // A later controller (a scene loaded again) gives way to the first.
        // Its object is not marked to survive: it is going away, and marking
        // would keep the root it hangs under alive across loads.
        engine::Destroy(gameObject());
        return;
    }
    instance() = this;
    engine::Scene::DontDestroyOnLoad(gameObject());
}

void SoundController::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::SFX_CHANGE, this, &SoundController::ApplySwitches);
    EventDispatcher::Instance().AddListener(EventKey::SOUND_CHANGE, this, &SoundController::ApplySwitches);
    EventDispatcher::Instance().AddListener(EventKey::OPTIONS_CHANGED, this, &SoundController::ApplyVolumes);
}

void SoundController::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::SFX_CHANGE, this, &SoundController::ApplySwitches);
    EventDispatcher::Instance().RemoveListener(EventKey::SOUND_CHANGE, this, &SoundController::ApplySwitches);
    EventDispatcher::Instance().RemoveListener(EventKey::OPTIONS_CHANGED, this, &SoundController::ApplyVolumes);
}

void SoundController::OnDestroy() {
    // A duplicate destroyed by Awake also ends here; the comparison keeps it from clearing the
    // first controller's registration.
    if (instance().get() == this) instance() = nullptr;
}

void SoundController::ApplySwitches() {
    if (music) music->SetMute(!SoundEnable());
    if (sfx) sfx->SetMute(!SfxEnable());
}

void SoundController::ApplyVolumes() {
    // Always worked out from the base, so repeated changes do not add up: base 0.5 with option 40
    // gives 0.2, and option 100 brings back 0.5.
    SetMusicVolume(musicBaseVolume * static_cast<float>(PlayerOptions::MusicVolume()) / 100.0f);
    SetSfxVolume(sfxBaseVolume * static_cast<float>(PlayerOptions::SfxVolume()) / 100.0f);
}

void SoundController::PlaySFXClip(const std::shared_ptr<engine::AudioClip>& audio, float vol) {
    if (!sfx || !audio) return;
    sfx->PlayOneShot(audio, vol);
}

void SoundController::PlayMusicClip(const std::shared_ptr<engine::AudioClip>& audio, float /*vol*/) {
    if (!music || !audio) return;
    // The clip is set first so that Play starts the new one. A null clip has returned above and
    // leaves the current music as it is.
    music->SetClip(audio);
    music->Play();
}

void SoundController::SetMusicVolume(float volume) {
    if (music) music->SetVolume(volume);
}

void SoundController::SetSfxVolume(float volume) {
    if (sfx) sfx->SetVolume(volume);
}
