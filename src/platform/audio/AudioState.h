#pragma once
// The audio module's part of a Runtime (engine sources only).
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace engine {

struct AudioState {
    // The back end in use: the silent one until Audio::Init opens another.
    std::unique_ptr<AudioBackend> backend = CreateSilentAudioBackend();
    // The next voice of any of the run's back ends (main thread only), so that a
    // voice of a replaced back end is never mistaken for one of its successor.
    AudioBackend::VoiceId nextVoice = 1;
};

} // namespace engine
