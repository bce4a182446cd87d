#include "platform/audio/Audio.h"

#include <fmt/format.h>

#include "platform/audio/AudioState.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

AudioState& S() {
    return RuntimeParts::audio();
}

} // namespace

// The counter lives in the shared state, not in a back end, so numbering continues when the back
// end is replaced.
AudioBackend::VoiceId AudioBackend::NextVoiceId() {
    return S().nextVoice++;
}

AudioBackend& Audio::Init(const Options& options) {
    if (options.mute || options.headless) {
        SetBackend(CreateSilentAudioBackend());
        Log::Info(options.mute ? "Audio: muted, no sound device opened"
                               : "Audio: headless, no sound device opened");
        return backend();
    }
    std::string error;
    auto mixer = CreateMixerAudioBackend(error);
    if (mixer) {
        SetBackend(std::move(mixer));
    } else {
        SetBackend(CreateSilentAudioBackend());
        Log::Warning("no audio device: playing without sound");
        Log::Info(fmt::format("Audio: no sound device ({})", error));
    }
    return backend();
}

AudioBackend& Audio::backend() {
    return *S().backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) {
    AudioState& s = S();
    // Null means silence, which keeps the dereference in backend() valid.
    if (!b) b = CreateSilentAudioBackend();
    if (s.backend) s.backend->StopAll();
    // The old one goes first: a device must be closed before another opens it.
    s.backend.reset();
    s.backend = std::move(b);
}

void Audio::Shutdown() {
    SetBackend(CreateSilentAudioBackend());
}

void Audio::InstallFrameHook(Application& app) {
    // Sound plays in real time, whatever the game's time scale.
    app.AddHook(
        Application::Phase::EndOfFrame, [] { Audio::backend().Update(Time::unscaledDeltaTime()); },
        Application::HookPlace::Sound);
}

} // namespace engine
