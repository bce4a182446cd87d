/*
 * Plays nothing but keeps a list of the voices that would be heard, each with a position that
 * Update moves on by real time. IsPlaying only looks for the id in that list, so without Update a
 * voice ends only when it is stopped. Voices hold the clip's name and length by value and do not
 * refer to the clip afterwards.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace engine {
namespace {

class SilentBackend final : public AudioBackend {
  public:
    const std::string& name() const override { return name_; }
    bool silent() const override { return true; }

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        if (!clip) return 0;
        Voice v;
        v.info.id = NextVoiceId();
        v.info.clip = clip->name();
        v.info.volume = std::clamp(volume, 0.0f, 1.0f);
        v.info.loop = loop;
        v.length = clip->length();
        voices_.push_back(v);
        return v.info.id;
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (Voice* v = Find(voice)) v->info.volume = std::clamp(volume, 0.0f, 1.0f);
    }
    void Stop(VoiceId voice) override {
        std::erase_if(voices_, [&](const Voice& v) { return v.info.id == voice; });
    }
    bool IsPlaying(VoiceId voice) const override {
        return std::any_of(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.info.id == voice; });
    }
    void StopAll() override { voices_.clear(); }
    void SetPaused(bool paused) override { paused_ = paused; }
    std::vector<VoiceInfo> Voices() const override {
        std::vector<VoiceInfo> out;
        out.reserve(voices_.size());
        for (const Voice& v : voices_)
            out.push_back(v.info);
        return out;
    }
    void Update(float realSeconds) override {
        // While paused, positions stand still and no voice runs out.
        if (paused_ || realSeconds <= 0) return;
        for (Voice& v : voices_) {
            v.info.position += realSeconds;
            // Keeps the overshoot, so a loop does not drift: in a 2-second clip, 1.9 plus 0.3
            // gives 2.2 and wraps to 0.2. The length test keeps fmod from dividing by zero.
            if (v.info.loop && v.length > 0 && v.info.position >= v.length)
                v.info.position = std::fmod(v.info.position, v.length);
        }
        // A clip of length 0 that does not loop ends here at the first step with time in it.
        std::erase_if(voices_, [](const Voice& v) { return !v.info.loop && v.info.position >= v.length; });
    }
    void ReleaseClip(const AudioClip*) override {}

  private:
    struct Voice {
        VoiceInfo info;
        double length = 0;
    };
    Voice* Find(VoiceId id) {
        for (Voice& v : voices_)
            if (v.info.id == id) return &v;
        return nullptr;
    }
    std::string name_ = "silent";
    std::vector<Voice> voices_;
    bool paused_ = false;
};

} // namespace

std::unique_ptr<AudioBackend> CreateSilentAudioBackend() {
    return std::make_unique<SilentBackend>();
}

} // namespace engine
