#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"
#include "platform/core/Transient.h"

namespace engine {

class AudioClip;

// Plays clips on its object: one main clip (Play, Stop, isPlaying, loop) and
// any number of overlapping one-shots. Volume and mute apply at once to every
// sound the source is playing; a muted source keeps playing, silently. Its
// sounds stop when the source is disabled or destroyed.
class AudioSource : public Copyable<AudioSource> {
  public:
    AudioSource() = default;
    // A copy has the same settings and plays nothing.
    AudioSource(const AudioSource&) = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Plays the clip when the component is first enabled.
    bool playOnAwake = false;

    // Plays the clip from its start (restarting it if it plays).
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the main clip is playing (one-shots do not count).
    bool isPlaying() const;
    // Plays `clip` once at volume × volumeScale, over whatever plays already.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    // What this source plays now, as the back end reports it.
    std::vector<AudioBackend::VoiceInfo> voices() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Voice {
        AudioBackend::VoiceId id = 0;
        float scale = 1;
        bool main = false;
        std::shared_ptr<AudioClip> clip; // keeps the samples alive while they play
    };
    float Heard(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    void Prune() const;
    void Start(const std::shared_ptr<AudioClip>& clip, float scale, bool main, bool loop);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    Transient<bool> awakePlayed_;
    mutable Transient<std::vector<Voice>> voices_;
};

} // namespace engine
