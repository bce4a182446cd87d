#pragma once
#include <cstddef> // before Image.h, which uses size_t
#include <cstdint>
#include <vector>

#include "platform/core/Image.h"

// Building blocks of the sound recipes: a stereo float mix, a handful of instruments and the
// processing that turns a mix into a finished clip. Internal to the sound module.
namespace content::sound::synth {

inline constexpr int kSampleRate = 44100;

// sin(2π·cycles), from a table; cheap enough for many voices per sample.
float Sine(double cycles);

// A stereo mix in floats. A looping buffer wraps every write past its end to its start, so a
// note ringing over the loop point carries on at the top of the next pass and the loop has no seam.
class Buffer {
  public:
    Buffer(double seconds, bool loop);

    int frames() const { return static_cast<int>(left_.size()); }
    bool loop() const { return loop_; }
    void Add(int64_t frame, float l, float r) {
        const int64_t n = static_cast<int64_t>(left_.size());
        if (frame < 0) return;
        if (frame >= n) {
            if (!loop_) return;
            frame %= n;
        }
        left_[frame] += l;
        right_[frame] += r;
    }
    std::vector<float>& left() { return left_; }
    std::vector<float>& right() { return right_; }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }

  private:
    std::vector<float> left_, right_;
    bool loop_;
};

// One note: where it starts, how long it is held (instruments may ring on past it), its pitch,
// level and place in the stereo field.
struct Note {
    double start = 0;  // seconds
    double length = 0; // seconds
    double freq = 440; // Hz
    float gain = 1;
    float pan = 0; // -1 left … +1 right
};

double MidiToHz(double midi);

// FM bell: carrier and modulator at `ratio`; the modulation fades faster than the tone, so the
// strike is bright and the ring is pure.
struct BellShape {
    float ratio = 3.5f;
    float index = 2.0f;
    float decay = 0.5f;      // seconds to 1/e of the tone
    float indexDecay = 0.1f; // seconds to 1/e of the brightness
};
void Bell(Buffer& b, const Note& n, const BellShape& shape);

// Mallet: a sine with a short, high fourth partial.
void Marimba(Buffer& b, const Note& n, float decay);

// Two slightly detuned band-limited saws; meant for a bus that is low-passed afterwards.
void SoftSaw(Buffer& b, const Note& n, float attack, float release, float detuneCents);

// Breathy lead: sine with a little second harmonic and a delayed vibrato.
void Flute(Buffer& b, const Note& n, float attack, float release);

// Round bass: sine with soft second and third harmonics.
void Bass(Buffer& b, const Note& n);

// Soft kick: a sine falling in pitch.
void Kick(Buffer& b, double start, float gain);

// Pitch glide from f0 to f1 (exponential), with `harmonics` odd-free soft partials, a short
// attack and a decay to silence at the end of `length`.
struct Glide {
    double start = 0, length = 0.2;
    double f0 = 440, f1 = 880;
    float gain = 1, pan = 0;
    float attack = 0.004f;
    float decay = 0.1f; // seconds to 1/e
    int harmonics = 1;  // 1: pure sine; more: 1/k² partials (triangle-like)
};
void Sweep(Buffer& b, const Glide& g);

// Band-passed noise whose centre moves from fromHz to toHz; the envelope rises over `attack`
// and falls to silence at the end of `length` (curve > 1 falls earlier).
struct NoiseBurst {
    double start = 0, length = 0.1;
    float fromHz = 1000, toHz = 1000, q = 1.0f;
    float attack = 0.005f, curve = 2.0f;
    float gain = 1, pan = 0;
    uint32_t seed = 1;
};
void Noise(Buffer& b, const NoiseBurst& n);

// Processing. On a looping buffer the filters and the reverb are first run over the end of the
// loop so their state at the start is the state the loop's end leaves behind.
void LowPass(Buffer& b, float hz, float q = 0.707f);
void HighPass(Buffer& b, float hz);
void Reverb(Buffer& b, float wet, float room, float damp = 0.35f);
void Mix(Buffer& into, const Buffer& from, float gain);
void RemoveDc(Buffer& b);                // loops: subtracts the mean, which keeps the loop seamless
void FadeOut(Buffer& b, double seconds); // effects: a short release so the clip ends in silence
float Peak(const Buffer& b);
void NormalizePeak(Buffer& b, float dbfs);

engine::Pcm ToPcm(const Buffer& b);

} // namespace content::sound::synth
