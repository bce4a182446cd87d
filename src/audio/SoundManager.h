#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

// The game's named sounds and the volume each is played at. One asset,
// registered in the resources under "SoundManager" by the content code.
class SoundManager {
  public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    static inline const std::string ResourceName = "SoundManager";

    Clip buttonClick;
    Clip collect;
    Clip bonus;
    Clip move;
    Clip merge;
    Clip run;
    Clip openBox;
    Clip newCharacter;
    Clip upgrade;
    Clip bigCollect;
    Clip moveTutorial;
    Clip transfer;
    Clip backgroundMusicNormal;
    Clip backgroundMusicRun;

    // The asset "SoundManager", loaded from the resources on first use. Never
    // null: without the asset an error is logged and a set without clips
    // stands in, so every play does nothing.
    static SoundManager* Instance();

    // The clip field names, in declaration order.
    static const std::vector<std::string>& ClipNames();
    // An asset whose fields are taken from `clips` by field name ("merge" →
    // merge); names left out stay empty. Throws std::invalid_argument for a
    // name that is no field.
    static std::shared_ptr<SoundManager> FromClips(const std::map<std::string, Clip>& clips);
    // The field of that name, or null for an unknown name.
    Clip* Field(const std::string& name);

    void PlaySoundButtonClick();
    void PlayCollectSound();
    void PlayBonus();
    void PlayMoveSound();
    void PlayMergeSound();
    void PlayRunSound();
    void PlayOpenBoxSound();
    void PlayNewCharacter();
    void PlayUpgrade();
    void PlayBigCollect();
    void PlayMoveTutorial();
    void PlayTransfer();
    void PlayBackgroundNormal();
    void PlayBackgroundRun();

  private:
    static void Sfx(const Clip& clip, float volumeScale);
    static void Music(const Clip& clip);

    // Held weakly: the resources own the asset, so clearing them lets a new
    // one be loaded.
};
