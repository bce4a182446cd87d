/*
 * Renders notes given in seconds and hertz into a stereo float buffer, processes that buffer in
 * place, and converts it to 16-bit samples. The tonal voices advance a phase counted in cycles,
 * look it up in a shared sine table or shape it into a saw, apply an envelope and add the result
 * to what the buffer already holds, so voices layer in any order. Filters and reverb go through
 * one driver that also primes their state for loops. They change the peak, so level setting
 * belongs after them and before the conversion, which clips at full scale.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::sound::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// Built during static initialisation: no guard to test on every lookup.
const std::array<float, kTableSize + 1> kSineTable = [] {
    // The extra entry lets interpolation read i + 1 when i is the last regular index, 4095. It
    // holds the sine of a full turn, matching entry 0.
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
        t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kTableSize));
    return t;
}();

inline float FastSine(double cycles) {
    // Truncation instead of std::floor: floor is a library call on baseline x86-64.
    auto whole = static_cast<int64_t>(cycles);
    // The cast rounds toward zero, so a negative phase, which Bell's modulation can produce, needs
    // one more step down. For -0.25, whole goes from 0 to -1, the fraction is 0.75 and the table
    // position 3072, where the sine is -1.
    if (cycles < static_cast<double>(whole)) --whole;
    const double p = (cycles - static_cast<double>(whole)) * kTableSize;
    const int i = static_cast<int>(p);
    const float f = static_cast<float>(p - i);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

// Equal-power pan.
void PanGains(float pan, float& l, float& r) {
    // Maps pan from -1..1 to an angle of 0..pi/2. Hard left gives gains 1 and 0, centre gives
    // 0.7071 for both, and the squares sum to 1 all the way across.
    const double a = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    l = static_cast<float>(std::cos(a));
    r = static_cast<float>(std::sin(a));
}

int64_t ToFrame(double seconds) {
    return std::llround(seconds * kSampleRate);
}
// Rounds up where ToFrame rounds to nearest, so a duration never loses its last partial frame:
// 0.0015 s is 66.15 frames, which gives 67 here and 66 there.
int64_t FrameCount(double seconds) {
    return static_cast<int64_t>(std::ceil(seconds * kSampleRate));
}

// Linear attack, then held; ends in a linear release of `release` seconds after `length`.
float HoldEnvelope(double t, double attack, double length, double release) {
    // Expects attack to be no longer than length, so that the rise reaches 1 before the release
    // starts from 1. A zero attack skips this branch and its division.
    if (t < attack) return static_cast<float>(t / attack);
    if (t < length) return 1.0f;
    const double r = 1.0 - (t - length) / release;
    return r > 0 ? static_cast<float>(r) : 0.0f;
}

// Correction that SoftSaw subtracts to round off the saw's jump, which would otherwise alias. t is
// the phase in 0..1 and dt its step per frame. Just after the wrap it climbs from -1 to 0 over one
// step, and just before it from 0 to 1, so the raw values -1 and 1 at the jump both become 0. The
// two windows stay apart while dt is below 0.5.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Xorshift {
  public:
    // A zero state would stay zero for good under shifts and xors, so seed 0 is replaced by a
    // fixed nonzero value.
    explicit Xorshift(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    float Next() { // uniform in [-1, 1)
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Keeps the top 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to just
        // under 2, hence the half-open range.
        return static_cast<float>(s_ >> 8) / static_cast<float>(1 << 23) - 1.0f;
    }

  private:
    uint32_t s_;
};

// Zero-delay-feedback state-variable filter: stable while its cutoff moves.
struct Svf {
    // ic1 and ic2 are the filter's memory; the rest are coefficients. Set must run before the
    // first Step, because with zero coefficients the low-pass output stays at 0. Set leaves the
    // memory alone, so the cutoff can change in mid-stream.
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.414;
    void Set(double hz, double q) {
        // The tangent below grows without bound as hz nears half the sample rate. At 44100 Hz the
        // upper limit is 19845 Hz.
        hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
        const double g = std::tan(kPi * hz / kSampleRate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns low-pass; band- and high-pass through the out-parameters.
    double Step(double v0, double* band = nullptr, double* high = nullptr) {
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (band) *band = v1;
        // The input is the sum of high, k times band, and low, so the high-pass is whatever
        // remains after the other two.
        if (high) *high = v0 - k * v1 - v2;
        return v2;
    }
};

// Runs `step(l, r)` over the buffer. On a loop, first over its last `warmSeconds` with the
// results thrown away, so the state entering the first frame is the state leaving the last one.
template <class Step> void Process(Buffer& b, double warmSeconds, Step&& step) {
    auto& L = b.left();
    auto& R = b.right();
    const int n = b.frames();
    if (b.loop()) {
        const int warm = std::min(n, static_cast<int>(warmSeconds * kSampleRate));
        for (int i = n - warm; i < n; ++i) {
            // Works on copies because step writes through its references. The warm-up must leave
            // these frames unprocessed, or the real pass below would apply the effect to them
            // twice.
            float l = L[i], r = R[i];
            step(l, r);
        }
    }
    for (int i = 0; i < n; ++i)
        step(L[i], R[i]);
}

// Feedback delay line. A sample comes back after `size` steps, passes through a one-pole low-pass
// and is fed in again, so each repeat is quieter and duller. The low-pass has unit gain at 0 Hz,
// so feedback must stay below 1 for the tail to die away.
class Comb {
  public:
    explicit Comb(int size) : buf_(size, 0.0f) {}
    float Step(float in, float feedback, float damp) {
        const float out = buf_[pos_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buf_[pos_] = in + store_ * feedback;
        if (++pos_ == buf_.size()) pos_ = 0;
        return out;
    }

  private:
    std::vector<float> buf_;
    size_t pos_ = 0;
    float store_ = 0;
};

// Thickens the comb echoes. An impulse of 1 comes out at once as -1, then after each further
// `size` steps as 1, 0.5, 0.25 and so on.
class Allpass {
  public:
    explicit Allpass(int size) : buf_(size, 0.0f) {}
    float Step(float in) {
        const float b = buf_[pos_];
        buf_[pos_] = in + b * 0.5f;
        if (++pos_ == buf_.size()) pos_ = 0;
        return b - in;
    }

  private:
    std::vector<float> buf_;
    size_t pos_ = 0;
};

} // namespace

float Sine(double cycles) {
    return FastSine(cycles);
}

// right_ copies its size from left_, so left_ has to be declared before right_ in the class;
// members are initialised in declaration order.
Buffer::Buffer(double seconds, bool loop)
    : left_(static_cast<size_t>(FrameCount(seconds)), 0.0f), right_(left_.size(), 0.0f), loop_(loop) {}

// Note 69 is 440 Hz and 12 semitones double the frequency, so 57 gives 220 Hz. Fractional notes
// work too.
double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Frequency modulation: one sine, at s.ratio times the note's frequency, shifts the phase of the
// audible one. The shift has its own decay, so the timbre can change apart from the loudness.
void Bell(Buffer& b, const Note& n, const BellShape& s) {
    float gl, gr;
    PanGains(n.pan, gl, gr);
    const double ring = n.length + 5.0 * s.decay; // until about -43 dB, under the release
    const int64_t s0 = ToFrame(n.start), count = FrameCount(ring);
    const double dc = n.freq / kSampleRate, dm = n.freq * s.ratio / kSampleRate;
    // The index is in radians while FastSine takes cycles: 1 radian becomes about 0.159 cycles.
    const double idx = s.index / (2.0 * kPi);
    // Per-frame factor that brings the envelope to 1/e, about 0.37, after s.decay seconds.
    // Multiplying by it avoids an exp call on each frame.
    const float kd = std::exp(-1.0f / (s.decay * kSampleRate));
    const float ki = std::exp(-1.0f / (s.indexDecay * kSampleRate));
    double pc = 0, pm = 0;
    float env = 1, ienv = 1;
    const int64_t attack = ToFrame(0.002), release = ToFrame(0.03);
    // At this frame the release ramp is exactly 1, so it takes over without a step and ends at
    // 1/release on the last frame.
    const int64_t releaseAt = count - release;
    for (int64_t i = 0; i < count; ++i) {
        float a = env;
        if (i < attack) a *= static_cast<float>(i) / attack;
        if (i > releaseAt) a *= static_cast<float>(count - i) / release;
        const float v = FastSine(pc + idx * ienv * FastSine(pm)) * a * n.gain;
        // Frames are not limited to the buffer here, so a note's tail may run past the end. Add is
        // where a loop wraps it round to the start.
        b.Add(s0 + i, v * gl, v * gr);
        pc += dc;
        pm += dm;
        env *= kd;
        ienv *= ki;
    }
}

void Marimba(Buffer& b, const Note& n, float decay) {
    float gl, gr;
    PanGains(n.pan, gl, gr);
    const int64_t s0 = ToFrame(n.start), count = FrameCount(n.length + 5.0 * decay);
    const double df = n.freq / kSampleRate;
    const float k1 = std::exp(-1.0f / (decay * kSampleRate));
    // The upper partial, two octaves up, dies in 12% of the main decay: 0.03 s for a decay of 0.25
    // s. That leaves a bright strike over a longer plain tone.
    const float k4 = std::exp(-1.0f / (decay * 0.12f * kSampleRate));
    const int64_t attack = ToFrame(0.0015), release = ToFrame(0.03), releaseAt = count - release;
    float e1 = 1, e4 = 0.35f;
    double p = 0;
    for (int64_t i = 0; i < count; ++i) {
        float a = 1;
        if (i < attack) a = static_cast<float>(i) / attack;
        if (i > releaseAt) a = static_cast<float>(count - i) / release;
        const float v = (FastSine(p) * e1 + FastSine(4.0 * p) * e4) * a * n.gain;
        b.Add(s0 + i, v * gl, v * gr);
        p += df;
        e1 *= k1;
        e4 *= k4;
    }
}

void SoftSaw(Buffer& b, const Note& n, float attack, float release, float detuneCents) {
    const int64_t s0 = ToFrame(n.start), count = FrameCount(n.length + release);
    const double ratio = std::pow(2.0, detuneCents / 1200.0);
    // The saws are detuned by detuneCents in opposite directions. With 7 cents at 440 Hz they run
    // at about 438.2 and 441.8 Hz and beat roughly 3.6 times a second.
    const double d1 = n.freq / ratio / kSampleRate, d2 = n.freq * ratio / kSampleRate;
    // The two saws sit either side of the note's place, for width.
    float l1, r1, l2, r2;
    PanGains(std::clamp(n.pan - 0.5f, -1.0f, 1.0f), l1, r1);
    PanGains(std::clamp(n.pan + 0.5f, -1.0f, 1.0f), l2, r2);
    double p1 = 0, p2 = 0.37; // unequal phases: no comb-filter start
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float e = HoldEnvelope(t, attack, n.length, release) * n.gain * 0.5f;
        const float v1 = static_cast<float>(2.0 * p1 - 1.0 - PolyBlep(p1, d1)) * e;
        const float v2 = static_cast<float>(2.0 * p2 - 1.0 - PolyBlep(p2, d2)) * e;
        b.Add(s0 + i, v1 * l1 + v2 * l2, v1 * r1 + v2 * r2);
        p1 += d1;
        // Unlike the sine voices, this phase must be wrapped, because the saw formula and PolyBlep
        // use it directly as a value in 0..1. One subtraction is enough while the step is below 1.
        if (p1 >= 1.0) p1 -= 1.0;
        p2 += d2;
        if (p2 >= 1.0) p2 -= 1.0;
    }
}

void Flute(Buffer& b, const Note& n, float attack, float release) {
    float gl, gr;
    PanGains(n.pan, gl, gr);
    const int64_t s0 = ToFrame(n.start), count = FrameCount(n.length + release);
    const double df = n.freq / kSampleRate;
    double p = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Vibrato fades in after the note has settled, as a player's would.
        const double depth = 0.004 * std::clamp((t - 0.25) / 0.3, 0.0, 1.0);
        // Full depth is 0.4%, reached 0.55 s into the note: about 1.8 Hz either way at 440 Hz. It
        // scales the phase step, not the phase, so the wobble does not widen as the note goes on.
        const double vib = 1.0 + depth * FastSine(5.0 * t);
        const float e = HoldEnvelope(t, attack, n.length, release) * n.gain;
        const float v = (FastSine(p) + 0.18f * FastSine(2.0 * p) + 0.05f * FastSine(3.0 * p)) * e;
        b.Add(s0 + i, v * gl, v * gr);
        p += df * vib;
    }
}

void Bass(Buffer& b, const Note& n) {
    float gl, gr;
    PanGains(n.pan, gl, gr);
    // Added after the note's length, so a caller must leave room to keep notes apart. In MusicRun
    // a note lasts 0.225 s plus this 0.08 s, inside the 0.5 s beat.
    const double release = 0.08;
    const int64_t s0 = ToFrame(n.start), count = FrameCount(n.length + release);
    const double df = n.freq / kSampleRate;
    double p = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Plucked onset settling to a held level.
        const float body = static_cast<float>(0.65 + 0.35 * std::exp(-t / 0.25));
        const float e = HoldEnvelope(t, 0.008, n.length, release) * body * n.gain;
        const float v = (FastSine(p) + 0.25f * FastSine(2.0 * p) + 0.08f * FastSine(3.0 * p)) * e;
        b.Add(s0 + i, v * gl, v * gr);
        p += df;
    }
}

void Kick(Buffer& b, double start, float gain) {
    const int64_t s0 = ToFrame(start), count = FrameCount(0.4);
    double p = 0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Pitch drops from 128 Hz towards 48 Hz and is near 77 Hz after 35 ms. Adding f to the
        // phase frame by frame keeps the wave continuous while f changes.
        const double f = 48.0 + 80.0 * std::exp(-t / 0.035);
        float e = static_cast<float>(std::exp(-t / 0.12)) * gain;
        if (t < 0.002) e *= static_cast<float>(t / 0.002);
        // The exponential is still at about 3.6% after 0.4 s, so the last 200 frames are ramped
        // down to avoid a click.
        if (i > count - 200) e *= static_cast<float>(count - i) / 200.0f;
        const float v = FastSine(p) * e * 0.7071f;
        b.Add(s0 + i, v, v);
        p += f / kSampleRate;
    }
}

void Sweep(Buffer& b, const Glide& g) {
    float gl, gr;
    PanGains(g.pan, gl, gr);
    const int64_t s0 = ToFrame(g.start), count = FrameCount(g.length);
    // Both frequencies must be positive. The glide covers equal musical intervals in equal times:
    // from 200 to 800 Hz it passes 400 Hz halfway.
    const double ratio = g.f1 / g.f0;
    const float kd = std::exp(-1.0f / (g.decay * kSampleRate));
    const int64_t attack = std::max<int64_t>(1, ToFrame(g.attack)), release = ToFrame(0.01);
    // Sum of the harmonic weights, 1 + 1/4 + 1/9 = 1.36 for three. Dividing by it keeps the peak
    // within the gain however many are used; harmonics must be at least 1, or this stays 0.
    float norm = 0;
    for (int h = 1; h <= g.harmonics; ++h)
        norm += 1.0f / (h * h);
    double p = 0;
    float env = 1;
    for (int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        float a = env;
        if (i < attack) a *= static_cast<float>(i) / attack;
        if (i > count - release) a *= static_cast<float>(count - i) / release;
        float v = 0;
        for (int h = 1; h <= g.harmonics; ++h)
            v += FastSine(h * p) / (h * h);
        v *= a * g.gain / norm;
        b.Add(s0 + i, v * gl, v * gr);
        p += g.f0 * std::pow(ratio, x) / kSampleRate;
        env *= kd;
    }
}

void Noise(Buffer& b, const NoiseBurst& n) {
    float gl, gr;
    PanGains(n.pan, gl, gr);
    const int64_t s0 = ToFrame(n.start), count = FrameCount(n.length);
    // At least one frame, so the burst starts from zero even when no attack is asked for.
    const int64_t attack = std::max<int64_t>(1, ToFrame(n.attack));
    Xorshift rng(n.seed);
    Svf f;
    const double ratio = static_cast<double>(n.toHz) / n.fromHz;
    // A band-pass of constant Q loses level as it narrows; this keeps the burst near unit level.
    const float makeup = std::sqrt(n.q) * 1.5f;
    for (int64_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        // Set costs a tangent and a power, so the centre frequency moves once per 16 frames, about
        // 0.36 ms. Frame 0 is included, which sets the coefficients before the first Step.
        if ((i & 15) == 0) f.Set(n.fromHz * std::pow(ratio, x), n.q);
        double band;
        f.Step(rng.Next(), &band);
        float e = static_cast<float>(std::pow(1.0 - x, n.curve));
        if (i < attack) e *= static_cast<float>(i) / attack;
        const float v = static_cast<float>(band) * e * n.gain * makeup;
        b.Add(s0 + i, v * gl, v * gr);
    }
}

void LowPass(Buffer& b, float hz, float q) {
    // One filter per channel, since each carries the memory of its own signal.
    Svf fl, fr;
    fl.Set(hz, q);
    fr.Set(hz, q);
    Process(b, 0.5, [&](float& l, float& r) {
        l = static_cast<float>(fl.Step(l));
        r = static_cast<float>(fr.Step(r));
    });
}

void HighPass(Buffer& b, float hz) {
    Svf fl, fr;
    fl.Set(hz, 0.707);
    fr.Set(hz, 0.707);
    // Half a second of warm-up is ample: at 30 Hz this filter's memory fades with a time constant
    // of about 7.5 ms.
    Process(b, 0.5, [&](float& l, float& r) {
        double hl, hr;
        fl.Step(l, nullptr, &hl);
        fr.Step(r, nullptr, &hr);
        l = static_cast<float>(hl);
        r = static_cast<float>(hr);
    });
}

void Reverb(Buffer& b, float wet, float room, float damp) {
    // A small Schroeder reverb: parallel damped combs, then allpasses; the right channel's
    // delays are a little longer, which decorrelates the two sides.
    constexpr std::array<int, 4> kCombs{1116, 1188, 1277, 1356};
    constexpr std::array<int, 2> kAllpasses{556, 441};
    constexpr int kSpread = 23;
    std::vector<Comb> cl, cr;
    std::vector<Allpass> al, ar;
    for (int c : kCombs) {
        cl.emplace_back(c);
        cr.emplace_back(c + kSpread);
    }
    for (int a : kAllpasses) {
        al.emplace_back(a);
        ar.emplace_back(a + kSpread);
    }
    // Offsets the build-up in the combs. With room at 0.82 a steady input grows 1 / (1 - 0.82) =
    // 5.6 times in each, about 22 times over four, which 0.03 brings back to about 0.67.
    const float in = 0.03f;
    // The tail needs a long warm-up. In 4 s the longest comb, 1379 frames, goes round about 128
    // times, and at 0.82 per pass nothing audible is left of the empty start.
    Process(b, 4.0, [&](float& l, float& r) {
        const float mono = (l + r) * in;
        float ol = 0, orr = 0;
        for (auto& c : cl)
            ol += c.Step(mono, room, damp);
        for (auto& c : cr)
            orr += c.Step(mono, room, damp);
        for (auto& a : al)
            ol = a.Step(ol);
        for (auto& a : ar)
            orr = a.Step(orr);
        l += ol * wet;
        r += orr * wet;
    });
}

void Mix(Buffer& into, const Buffer& from, float gain) {
    // Both buffers are aligned at frame 0; whatever `from` has beyond the end of `into` is
    // dropped, not wrapped.
    const int n = std::min(into.frames(), from.frames());
    for (int i = 0; i < n; ++i) {
        into.left()[i] += from.left()[i] * gain;
        into.right()[i] += from.right()[i] * gain;
    }
}

void RemoveDc(Buffer& b) {
    for (auto* ch : {&b.left(), &b.right()}) {
        // Summed in double because a loop has over a million frames, and a float total would lose
        // small samples.
        double sum = 0;
        for (float v : *ch)
            sum += v;
        const float mean = ch->empty() ? 0.0f : static_cast<float>(sum / ch->size());
        for (float& v : *ch)
            v -= mean;
    }
}

void FadeOut(Buffer& b, double seconds) {
    const int n = b.frames();
    // A clip shorter than the fade is faded over its whole length. With no frames the loop is
    // skipped, so the division by len never sees zero.
    const int len = std::min(n, static_cast<int>(seconds * kSampleRate));
    for (int i = 0; i < len; ++i) {
        const float x = static_cast<float>(i) / len; // 0 at the last frame
        const float g = x * x;
        b.left()[n - 1 - i] *= g;
        b.right()[n - 1 - i] *= g;
    }
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float v : b.left())
        p = std::max(p, std::abs(v));
    for (float v : b.right())
        p = std::max(p, std::abs(v));
    return p;
}

void NormalizePeak(Buffer& b, float dbfs) {
    const float p = Peak(b);
    // A silent or empty buffer has no peak to scale from and is left as it is.
    if (p <= 0) return;
    // One gain for both channels keeps the stereo balance. For -14 dB the target is about 0.2, so
    // a peak of 0.5 is scaled by 0.4.
    const float g = std::pow(10.0f, dbfs / 20.0f) / p;
    for (float& v : b.left())
        v *= g;
    for (float& v : b.right())
        v *= g;
}

engine::Pcm ToPcm(const Buffer& b) {
    engine::Pcm pcm;
    pcm.sampleRate = kSampleRate;
    pcm.channels = 2;
    pcm.samples.resize(static_cast<size_t>(b.frames()) * 2);
    auto quantize = [](float v) {
        const long s = std::lround(static_cast<double>(v) * 32767.0);
        // Clamps before narrowing, so an overshoot flattens instead of wrapping to the opposite
        // sign: 1.2 becomes 39320 and then 32767. The limits are symmetric, so -32768 is never
        // produced.
        return static_cast<int16_t>(std::clamp(s, -32767L, 32767L));
    };
    for (int i = 0; i < b.frames(); ++i) {
        pcm.samples[2 * i] = quantize(b.left()[i]);
        pcm.samples[2 * i + 1] = quantize(b.right()[i]);
    }
    return pcm;
}

} // namespace content::sound::synth
