#pragma once
#include <memory>
#include <string>

#include "platform/core/Image.h"

namespace engine {

// A sound in memory: interleaved 16-bit samples, shared by every source that
// plays it. The audio back end keeps what it derives from the samples (a
// converted copy for the device) for as long as the clip lives, and notices by
// itself when it is gone: a clip ends without reaching any back end, so one
// held past its run (by a cache, a static) may go at any time, on any thread.
class AudioClip {
  public:
    // Throws std::invalid_argument for a rate or channel count that cannot play
    // (rate 1–384000 Hz, 1–8 channels) or samples that are not whole frames.
    static std::shared_ptr<AudioClip> Create(std::string name, Pcm pcm);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const Pcm& pcm() const { return pcm_; }
    // Seconds.
    float length() const { return static_cast<float>(pcm_.seconds()); }
    int frequency() const { return pcm_.sampleRate; }
    int channels() const { return pcm_.channels; }
    // Frames (one sample per channel each).
    size_t samples() const {
        return pcm_.channels > 0 ? pcm_.samples.size() / static_cast<size_t>(pcm_.channels) : 0;
    }

  private:
    AudioClip(std::string name, Pcm pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}
    std::string name_;
    Pcm pcm_;
};

} // namespace engine
