#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

// Where sound goes: the sound device through SDL2_mixer, or nowhere (the
// silent back end), which keeps the same bookkeeping so that the game and its
// tests can see what would be heard.
class AudioBackend {
  public:
    using VoiceId = uint64_t; // 0 is never a voice

    // What one playing sound is doing.
    struct VoiceInfo {
        VoiceId id = 0;
        std::string clip;
        float volume = 0; // as heard: the source's volume × the play's scale, 0 when muted
        bool loop = false;
        double position = 0; // seconds into the clip (the silent back end's count)
    };

    virtual ~AudioBackend() = default;
    virtual const std::string& name() const = 0;
    virtual bool silent() const = 0;

    // Starts `clip` at `volume` (0–1); 0 when it cannot play (no free channel).
    virtual VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void StopAll() = 0;
    virtual void SetPaused(bool paused) = 0;
    // The voices playing now.
    virtual std::vector<VoiceInfo> Voices() const = 0;

    // Once per frame with the real time that passed. A back end that keeps
    // something made from a clip lets it go here once nothing else holds the clip.
    virtual void Update(float realSeconds) { (void)realSeconds; }
    // Stops the clip's voices and drops what was made from it now.
    virtual void ReleaseClip(const AudioClip* clip) { (void)clip; }

  protected:
    static VoiceId NextVoiceId();
};

// Keeps voices with their clips' lengths and ends a voice that does not loop
// when its clip has had time to play; no device is opened.
std::unique_ptr<AudioBackend> CreateSilentAudioBackend();
// Opens the default sound device through SDL2_mixer; null (with the reason in
// `error`) when there is none.
std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string& error);

} // namespace engine
