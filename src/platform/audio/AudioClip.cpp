/*
 * Refuses sound data whose rate, channel count or sample count does not fit together before a clip
 * exists, so a clip's samples can later be divided into frames and converted.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, Pcm pcm) {
    if (pcm.sampleRate < 1 || pcm.sampleRate > 384000)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': sample rate {} cannot play", name, pcm.sampleRate));
    if (pcm.channels < 1 || pcm.channels > 8)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': {} channels cannot play", name, pcm.channels));
    // The channel check above keeps the divisor at 1 or more; 7 samples in 2 channels throw, no
    // samples pass.
    if (pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': {} samples are not whole frames of {} channels", name,
                        pcm.samples.size(), pcm.channels));
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

} // namespace engine
