/*
 * Plays clips on SDL2_mixer channels. Open loads the library, opens the device and reads back its
 * format; Play then converts a clip once through ChunkFor, takes a channel from FreeChannel and
 * records the new voice. Three tables carry the state: owners_ maps a channel to its voice,
 * voices_ a voice to its channel and clip, and natives_ a clip to its converted samples. Voices
 * that end by themselves stay in the tables until Update clears them, so the other methods check
 * ownership before they touch a channel.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>
#ifdef PRESIDIUM_ALSA
#include <alsa/asoundlib.h>
#endif

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/SharedLibrary.h"

namespace engine {
namespace {

#ifdef PRESIDIUM_ALSA
// ALSA prints a page of configuration errors when it finds no sound card; the
// game says that in one line of its own.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietSoundLibrary() {
#ifdef PRESIDIUM_ALSA
    snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
}

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;

// The mixer, opened with the first sound device: a muted or headless run never
// maps it or the decoders it links.
#define MIXER_FUNCTIONS(X)                                                                                   \
    X(Mix_OpenAudio)                                                                                          \
    X(Mix_QuerySpec)                                                                                          \
    X(Mix_AllocateChannels)                                                                                   \
    X(Mix_HaltChannel)                                                                                        \
    X(Mix_FreeChunk)                                                                                          \
    X(Mix_CloseAudio)                                                                                         \
    X(Mix_Volume)                                                                                             \
    X(Mix_PlayChannel)                                                                                        \
    X(Mix_Playing)                                                                                            \
    X(Mix_Pause)                                                                                              \
    X(Mix_Resume)                                                                                             \
    X(Mix_QuickLoad_RAW)

struct MixerFunctions {
    MIXER_FUNCTIONS(LATE_FUNCTION)
};

struct LoadedMixer {
    MixerFunctions functions;
    std::string error; // empty when loaded
};

// An exception while opening the library or binding its functions becomes text here, which lets
// Mixer answer with null instead of throwing.
LoadedMixer LoadMixer() {
    LoadedMixer loaded;
    try {
        const SharedLibrary library("libSDL2_mixer-2.0.so.0");
#define BIND_MIXER(f) LATE_BIND(loaded.functions, library, f)
        MIXER_FUNCTIONS(BIND_MIXER)
#undef BIND_MIXER
    } catch (const std::exception& e) {
        loaded.error = e.what();
    }
    return loaded;
}

// Null, with `error` set, when the library cannot be had (tried once a process).
const MixerFunctions* Mixer(std::string& error) {
    static const LoadedMixer loaded = LoadMixer();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

// Scales 0–1 to the mixer's whole steps, of which MIX_MAX_VOLUME (128) is the loudest: 0.5 gives
// 64, 1.7 is clamped and gives 128, and 0.003 rounds to 0, which is silence.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class MixerBackend final : public AudioBackend {
  public:
    // Each stage that succeeds sets its flag before the next is tried. After a failure the
    // destructor therefore undoes just the stages that were reached.
    bool Open(std::string& error) {
        mix_ = Mixer(error);
        if (!mix_) return false;
        // The handler has to be in place before SDL starts its audio part, since that is when ALSA
        // looks for a card.
        QuietSoundLibrary();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
        if (mix_->Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = Mix_GetError();
            return false;
        }
        opened_ = true;
        // The device may settle on another rate or channel count than the one asked for. ChunkFor
        // converts to the values read here; the mixer takes raw samples as they are, so a 22050 Hz
        // clip left unconverted would run at double speed on a 44100 Hz device.
        if (!mix_->Mix_QuerySpec(&rate_, &format_, &channels_)) {
            error = Mix_GetError();
            return false;
        }
        mix_->Mix_AllocateChannels(kFirstChannels);
        owners_.assign(kFirstChannels, 0);
        const char* driver = SDL_GetCurrentAudioDriver();
        name_ = fmt::format("sdl_mixer ({}, {} Hz, {} channels)", driver ? driver : "?", rate_, channels_);
        return true;
    }

    // Channels halt first so that nothing reads the samples while they go. The device closes
    // before the subsystem it was opened in.
    ~MixerBackend() override {
        if (opened_) {
            mix_->Mix_HaltChannel(-1);
            // Chunks before their samples: Mix_QuickLoad_RAW does not copy.
            for (auto& [clip, native] : natives_)
                mix_->Mix_FreeChunk(native.chunk);
            natives_.clear();
            mix_->Mix_CloseAudio();
        }
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const std::string& name() const override { return name_; }
    bool silent() const override { return false; }

    VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override {
        if (!clip) return 0;
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        const int channel = FreeChannel();
        if (channel < 0) {
            if (!warnedFull_)
                Log::Warning(
                    fmt::format("Audio: all {} channels busy; '{}' not played", kMaxChannels, clip->name()));
            // Set once and not reset, so a crowded scene logs one warning for the life of this
            // back end, not one per sound.
            warnedFull_ = true;
            return 0;
        }
        // The volume is set before the start, so the first samples already play at it.
        mix_->Mix_Volume(channel, MixVolume(volume));
        // The mixer counts repeats after the first run: -1 repeats without end, 0 plays once.
        if (mix_->Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning(fmt::format("Audio: cannot play '{}': {}", clip->name(), Mix_GetError()));
            return 0;
        }
        // The id is taken only after the channel has started, so a failed play uses none up.
        // Writing it to owners_ also takes the channel from an ended voice that Update has not
        // cleared yet.
        const VoiceId id = NextVoiceId();
        owners_[static_cast<size_t>(channel)] = id;
        voices_[id] = {channel, clip.get(), clip->name(), volume, loop};
        return id;
    }

    void SetVolume(VoiceId voice, float volume) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || !Owns(voice, it->second.channel)) return;
        it->second.volume = volume;
        mix_->Mix_Volume(it->second.channel, MixVolume(volume));
    }

    // A voice that has lost its channel is only forgotten; halting the channel would cut off the
    // sound that took it over.
    void Stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        if (Owns(voice, it->second.channel)) {
            mix_->Mix_HaltChannel(it->second.channel);
            owners_[static_cast<size_t>(it->second.channel)] = 0;
        }
        voices_.erase(it);
    }

    // Mix_Playing also counts a paused channel as playing, so a voice keeps its entry and its
    // channel through SetPaused(true).
    bool IsPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && Owns(voice, it->second.channel) && mix_->Mix_Playing(it->second.channel);
    }

    // The converted samples stay in natives_, so a clip played again after this needs no new
    // conversion.
    void StopAll() override {
        mix_->Mix_HaltChannel(-1);
        std::fill(owners_.begin(), owners_.end(), 0);
        voices_.clear();
    }

    void SetPaused(bool paused) override {
        if (paused)
            mix_->Mix_Pause(-1);
        else
            mix_->Mix_Resume(-1);
    }

    std::vector<VoiceInfo> Voices() const override {
        std::vector<VoiceInfo> out;
        for (const auto& [id, v] : voices_)
            if (Owns(id, v.channel) && mix_->Mix_Playing(v.channel))
                out.push_back({id, v.clipName, v.volume, v.loop, 0});
        // The map has no order of its own; sorting by id lists the voices in the order they
        // started, as ids rise.
        std::sort(out.begin(), out.end(), [](const VoiceInfo& a, const VoiceInfo& b) { return a.id < b.id; });
        return out;
    }

    void Update(float) override {
        // What was made from a clip nothing holds any longer goes with its voices.
        for (auto it = natives_.begin(); it != natives_.end();) {
            // The key is picked up and the iterator moved on before ReleaseClip erases the entry.
            // Erasing from an unordered_map invalidates only iterators to the erased element, so
            // the loop can go on.
            const AudioClip* gone = it->second.clip.expired() ? it->first : nullptr;
            ++it;
            if (gone) ReleaseClip(gone);
        }
        // Forget voices that have ended, so their channels' bookkeeping stays small.
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (!Owns(it->first, it->second.channel) || !mix_->Mix_Playing(it->second.channel)) {
                // An ended voice may have lost its channel to a newer one, whose entry in owners_
                // must stay.
                if (Owns(it->first, it->second.channel)) owners_[static_cast<size_t>(it->second.channel)] = 0;
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The pointer serves only as a key and is not read, so the clip may already be gone. Without
    // an entry there is nothing to stop either: a voice starts only after ChunkFor has stored one,
    // and the two are removed together here.
    void ReleaseClip(const AudioClip* clip) override {
        auto it = natives_.find(clip);
        if (it == natives_.end()) return;
        for (auto v = voices_.begin(); v != voices_.end();) {
            if (v->second.clip == clip) {
                if (Owns(v->first, v->second.channel)) {
                    mix_->Mix_HaltChannel(v->second.channel);
                    owners_[static_cast<size_t>(v->second.channel)] = 0;
                }
                v = voices_.erase(v);
            } else {
                ++v;
            }
        }
        // Mix_FreeChunk also halts any channel still on the chunk before the samples go.
        mix_->Mix_FreeChunk(it->second.chunk);
        natives_.erase(it);
    }

  private:
    struct Native {
        // The chunk does not own these bytes, so they must neither move nor be freed before it is.
        std::vector<Uint8> samples; // in the device's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
        // Expired once the clip is gone: a clip made later at the same address is another.
        std::weak_ptr<const AudioClip> clip;
    };
    struct Voice {
        int channel = -1;
        const AudioClip* clip = nullptr; // compared, never read: it may be gone
        std::string clipName;
        float volume = 0;
        bool loop = false;
    };

    // Decides whether a voice still has its channel. If voice 5 ends on channel 0 and voice 9
    // starts there before the next Update, owners_[0] is 9: Stop(5) then drops only its own entry,
    // and SetVolume(5) does nothing.
    bool Owns(VoiceId id, int channel) const {
        return channel >= 0 && static_cast<size_t>(channel) < owners_.size() &&
               owners_[static_cast<size_t>(channel)] == id;
    }

    // Takes the lowest idle channel, and doubles the count when all are busy: 16 grows to 32, then
    // to 64, after which the answer is -1. With channels 0–15 busy it returns 16, the first of the
    // new ones.
    int FreeChannel() {
        const int n = static_cast<int>(owners_.size());
        for (int c = 0; c < n; ++c)
            if (!mix_->Mix_Playing(c)) return c;
        if (n >= kMaxChannels) return -1;
        const int grown = std::min(kMaxChannels, n * 2);
        mix_->Mix_AllocateChannels(grown);
        owners_.resize(static_cast<size_t>(grown), 0);
        return n;
    }

    // The clip's samples converted to the device's rate, format and channels (once per clip).
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& held) {
        const AudioClip& clip = *held;
        if (auto it = natives_.find(&clip); it != natives_.end()) {
            if (!it->second.clip.expired()) return it->second.chunk;
            // This also stops voices of the earlier clip and removes its entry, without which the
            // emplace below would keep the old one.
            ReleaseClip(&clip); // made from a clip that went before this one took its address
        }
        const Pcm& pcm = clip.pcm();
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate, format_,
                              static_cast<Uint8>(channels_), rate_) < 0) {
            Log::Warning(fmt::format("Audio: cannot convert '{}': {}", clip.name(), SDL_GetError()));
            return nullptr;
        }
        const size_t bytes = pcm.samples.size() * sizeof(int16_t);
        Native native;
        // SDL converts in place, and the data can be len_mult times its source size on the way, so
        // the buffer is made that large first. One second of 22050 Hz mono is 44100 bytes; as
        // 44100 Hz 16-bit stereo it takes about 176400.
        native.samples.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        if (bytes > 0) std::memcpy(native.samples.data(), pcm.samples.data(), bytes);
        cvt.buf = native.samples.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && bytes > 0 && SDL_ConvertAudio(&cvt) < 0) {
            Log::Warning(fmt::format("Audio: cannot convert '{}': {}", clip.name(), SDL_GetError()));
            return nullptr;
        }
        // The spare room is cut off before the chunk is made, because the chunk takes its length
        // and its pointer from this vector.
        native.samples.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        if (native.samples.empty()) native.samples.resize(4, 0); // a chunk needs some bytes
        native.clip = held;
        native.chunk = mix_->Mix_QuickLoad_RAW(native.samples.data(), static_cast<Uint32>(native.samples.size()));
        if (!native.chunk) {
            Log::Warning(fmt::format("Audio: cannot load '{}': {}", clip.name(), Mix_GetError()));
            return nullptr;
        }
        // The vector's buffer does not move when the Native is moved into the map.
        auto [pos, inserted] = natives_.emplace(&clip, std::move(native));
        (void)inserted;
        return pos->second.chunk;
    }

    const MixerFunctions* mix_ = nullptr;
    std::string name_ = "sdl_mixer";
    bool subsystem_ = false;
    bool opened_ = false;
    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    bool warnedFull_ = false;
    std::vector<VoiceId> owners_; // the voice each channel plays, 0 for none
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, Native> natives_;
};

} // namespace

std::unique_ptr<AudioBackend> CreateMixerAudioBackend(std::string& error) {
    auto b = std::make_unique<MixerBackend>();
    // On failure the half-opened back end is destroyed here, and its destructor closes what had
    // been opened.
    if (!b->Open(error)) return nullptr;
    return b;
}

} // namespace engine
