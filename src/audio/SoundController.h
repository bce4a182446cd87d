#pragma once
#include <memory>
#include <string>

#include "foundation/GameServices.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

// Owns the music and effects sources and the two switches that mute them.
// The first controller created wins and survives scene loads; a later one
// destroys its own object.
class SoundController : public engine::Copyable<SoundController> {
  public:
    static inline const std::string SOUND_KEY = "soundmode"; // the music switch
    static inline const std::string SFX_KEY = "sfxmode";     // the sound-effects switch

    // The registered controller, or null.
    static SoundController* Instance() { return instance().get(); }

    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sfx;
    // The sources' volumes at full player volume: what they were set to when the
    // controller was created (editor data). The player's volume options scale them.
    float musicBaseVolume = 1.0f;
    float sfxBaseVolume = 1.0f;

    // The music switch (default on). Setting it stores it and raises
    // EventKey::SOUND_CHANGE with the new value.
    static bool SoundEnable();
    static void SetSoundEnable(bool value);
    // The sound-effects switch (default on). Setting it stores it and raises
    // EventKey::SFX_CHANGE with the new value.
    static bool SfxEnable();
    static void SetSfxEnable(bool value);

    // Plays `audio` once on the effects source at `vol` times its volume, over any effect playing.
    void PlaySFXClip(const std::shared_ptr<engine::AudioClip>& audio, float vol);
    // Makes `audio` the music and starts it from the beginning; `vol` is not used.
    void PlayMusicClip(const std::shared_ptr<engine::AudioClip>& audio, float vol);
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Mutes each source whose switch is off, as stored; a muted source stays
    // silent whatever its volume.
    void ApplySwitches();
    // Sets each source to its base volume times the player's volume for it.
    void ApplyVolumes();

    static engine::Ref<SoundController>& instance() { return GameServices::Current().InstanceOf<SoundController>(); }
};
