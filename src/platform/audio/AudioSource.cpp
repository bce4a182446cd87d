/*
 * Turns a source's settings into voices of the current back end and remembers which voices are its
 * own. New sounds go through Start, which records the id the back end returns. Volume, mute and
 * the queries first drop ended voices with Prune, then work on those left.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"

namespace engine {

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Prune();
    for (const Voice& v : voices_)
        Audio::backend().SetVolume(v.id, Heard(v.scale));
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    Prune();
    for (const Voice& v : voices_)
        Audio::backend().SetVolume(v.id, Heard(v.scale));
}

void AudioSource::Start(const std::shared_ptr<AudioClip>& clip, float scale, bool main, bool loop) {
    const AudioBackend::VoiceId id = Audio::backend().Play(clip, Heard(scale), loop);
    // An id of 0 means nothing started, so nothing is kept. The scale is stored for later volume
    // changes: volume 0.5 with scale 0.8 is heard at 0.4.
    if (id) voices_->push_back({id, scale, main, clip});
}

// The old main voice stops before the clip is checked, so Play with no clip, or on a disabled
// source, still ends it. One-shots go on.
void AudioSource::Play() {
    Prune();
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->main) {
            Audio::backend().Stop(it->id);
            it = voices_->erase(it);
        } else {
            ++it;
        }
    }
    if (!clip_ || !isActiveAndEnabled()) return;
    Start(clip_, 1.0f, true, loop_);
}

void AudioSource::Stop() {
    if (voices_->empty()) return;
    AudioBackend& b = Audio::backend();
    for (const Voice& v : voices_)
        b.Stop(v.id);
    voices_->clear();
}

bool AudioSource::isPlaying() const {
    Prune();
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.main; });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    Prune();
    Start(clip, std::max(0.0f, volumeScale), false, false);
}

std::vector<AudioBackend::VoiceInfo> AudioSource::voices() const {
    Prune();
    std::vector<AudioBackend::VoiceInfo> out;
    const auto all = Audio::backend().Voices();
    for (const Voice& v : voices_)
        for (const auto& info : all)
            if (info.id == v.id) out.push_back(info);
    return out;
}

void AudioSource::Prune() const {
    const AudioBackend& b = Audio::backend();
    std::erase_if(*voices_, [&](const Voice& v) { return !b.IsPlaying(v.id); });
}

void AudioSource::OnEnable() {
    // The flag limits this to the first enable that finds playOnAwake set.
    if (playOnAwake && !awakePlayed_) {
        awakePlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

} // namespace engine
