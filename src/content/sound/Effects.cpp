// The short effects. Each is a few layered voices: a body that carries the pitch, a transient
// that makes it feel immediate, and, for rewards, bells that sparkle. Everything is rounded: no
// square waves, every voice has an attack and a release.
#include <array>
#include <cstddef>

#include "content/sound/Recipes.h"

namespace content::sound::recipes {
namespace {

using namespace synth;

Note At(double start, double length, double midi, float gain, float pan) {
    return Note{start, length, MidiToHz(midi), gain, pan};
}

// A coin: harmonic FM (ratio 2) gives the clear "ting" of struck metal.
constexpr BellShape kCoin{2.0f, 1.4f, 0.16f, 0.05f};
// Glass: inharmonic ratio for shimmer on reward sounds.
constexpr BellShape kGlass{3.5f, 1.6f, 0.22f, 0.04f};

} // namespace

Buffer ButtonClick() {
    Buffer b(0.12, false);
    // A wooden "tock": a quick downward chirp over a short resonant body.
    Sweep(b, Glide{0.0, 0.06, 1700, 900, 1.0f, 0.0f, 0.001f, 0.014f, 1});
    Sweep(b, Glide{0.0, 0.11, 620, 600, 0.5f, 0.0f, 0.002f, 0.03f, 2});
    Noise(b, NoiseBurst{0.0, 0.008, 4000, 4000, 1.2f, 0.0005f, 2.0f, 0.25f, 0.0f, 11});
    return b;
}

Buffer Collect() {
    Buffer b(0.34, false);
    // Two coins, the second a fourth higher: a bright pick-up.
    Bell(b, At(0.0, 0.0, 83, 0.8f, -0.15f), kCoin);
    Bell(b, At(0.065, 0.0, 88, 1.0f, 0.15f), kCoin);
    Noise(b, NoiseBurst{0.0, 0.02, 7000, 7000, 2.0f, 0.001f, 2.0f, 0.15f, 0.0f, 21});
    return b;
}

Buffer Bonus() {
    Buffer b(0.55, false);
    // A rising major arpeggio that lands on the octave and rings.
    constexpr std::array<int, 4> kNotes{84, 88, 91, 96};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        const BellShape shape{2.0f, 1.2f, last ? 0.22f : 0.12f, 0.05f};
        Bell(b, At(0.065 * i, 0.0, kNotes[i], last ? 0.9f : 0.7f, -0.3f + 0.2f * i), shape);
    }
    Bell(b, At(0.195, 0.0, 91, 0.35f, 0.3f), kGlass);
    return b;
}

Buffer Move() {
    Buffer b(0.2, false);
    // Setting a piece down: a soft thump under a short swish.
    Sweep(b, Glide{0.0, 0.16, 240, 110, 1.0f, 0.0f, 0.003f, 0.045f, 2});
    Noise(b, NoiseBurst{0.0, 0.12, 1400, 350, 0.9f, 0.01f, 2.5f, 0.5f, 0.0f, 31});
    return b;
}

Buffer Merge() {
    Buffer b(0.5, false);
    // Two pieces becoming one: a bubble pop rising into a bright fifth.
    Sweep(b, Glide{0.0, 0.09, 260, 760, 0.9f, 0.0f, 0.002f, 0.04f, 2});
    Bell(b, At(0.045, 0.0, 79, 0.6f, -0.2f), BellShape{2.0f, 1.0f, 0.2f, 0.05f});
    Bell(b, At(0.045, 0.0, 86, 0.5f, 0.2f), BellShape{2.0f, 1.0f, 0.2f, 0.05f});
    Bell(b, At(0.09, 0.0, 91, 0.3f, 0.0f), kGlass);
    Noise(b, NoiseBurst{0.04, 0.1, 6500, 9000, 2.0f, 0.005f, 2.0f, 0.15f, 0.0f, 41});
    return b;
}

Buffer Run() {
    Buffer b(0.45, false);
    // A quick rising rush of air with a soft tone under it.
    Noise(b, NoiseBurst{0.0, 0.42, 450, 3200, 1.4f, 0.22f, 1.5f, 0.8f, 0.0f, 51});
    Sweep(b, Glide{0.02, 0.4, 330, 660, 0.35f, 0.0f, 0.15f, 0.25f, 3});
    return b;
}

Buffer OpenBox() {
    Buffer b(0.56, false);
    // The lid: a low knock with a little crack of wood.
    Sweep(b, Glide{0.0, 0.14, 170, 90, 0.9f, 0.0f, 0.002f, 0.05f, 2});
    Noise(b, NoiseBurst{0.0, 0.05, 1200, 900, 1.0f, 0.001f, 2.5f, 0.35f, 0.0f, 61});
    // Then the treasure: a quick rising sparkle of a major chord.
    constexpr std::array<int, 5> kNotes{79, 83, 86, 91, 95};
    for (std::size_t i = 0; i < kNotes.size(); ++i)
        Bell(b, At(0.07 + 0.045 * i, 0.0, kNotes[i], 0.45f, -0.4f + 0.2f * i),
             BellShape{2.0f, 1.2f, 0.14f, 0.04f});
    Bell(b, At(0.3, 0.0, 91, 0.3f, 0.0f), kGlass);
    return b;
}

Buffer NewCharacter() {
    Buffer b(0.58, false);
    // A small fanfare: a soft brass chord swelling under a bell arpeggio that reaches the octave.
    Buffer brass(0.58, false);
    for (int midi : {72, 76, 79})
        SoftSaw(brass, At(0.0, 0.36, midi, 0.35f, (midi - 76) / 8.0f), 0.02f, 0.18f, 6.0f);
    SoftSaw(brass, At(0.14, 0.24, 84, 0.35f, 0.0f), 0.02f, 0.18f, 6.0f);
    LowPass(brass, 2400.0f);
    Mix(b, brass, 1.0f);
    constexpr std::array<int, 4> kNotes{84, 88, 91, 96};
    for (std::size_t i = 0; i < kNotes.size(); ++i)
        Bell(b, At(0.045 * i, 0.0, kNotes[i], 0.45f, -0.3f + 0.2f * i), BellShape{2.0f, 1.1f, 0.2f, 0.05f});
    return b;
}

Buffer Upgrade() {
    Buffer b(0.5, false);
    // Going up a level: a glide up an octave and a half, doubled a fifth above, capped by a bell.
    Sweep(b, Glide{0.0, 0.34, 440, 1320, 0.8f, -0.1f, 0.01f, 0.35f, 3});
    Sweep(b, Glide{0.0, 0.34, 660, 1980, 0.35f, 0.1f, 0.01f, 0.35f, 2});
    Bell(b, At(0.27, 0.0, 96, 0.6f, 0.0f), BellShape{2.0f, 1.2f, 0.16f, 0.05f});
    Bell(b, At(0.27, 0.0, 91, 0.3f, 0.2f), kGlass);
    return b;
}

Buffer BigCollect() {
    Buffer b(0.58, false);
    // A shower of coins into the purse: many small pings over a soft thud.
    Sweep(b, Glide{0.0, 0.2, 140, 90, 0.6f, 0.0f, 0.003f, 0.07f, 2});
    struct Ping {
        double t;
        int midi;
        float pan;
    };
    constexpr std::array<Ping, 9> kPings{{{0.00, 84, -0.5f},
                                          {0.04, 88, 0.4f},
                                          {0.075, 91, -0.2f},
                                          {0.11, 86, 0.6f},
                                          {0.15, 93, -0.6f},
                                          {0.185, 89, 0.1f},
                                          {0.22, 96, 0.5f},
                                          {0.26, 91, -0.4f},
                                          {0.30, 100, 0.2f}}};
    for (const Ping& p : kPings)
        Bell(b, At(p.t, 0.0, p.midi, 0.45f, p.pan), kCoin);
    return b;
}

Buffer MoveTutorial() {
    Buffer b(0.4, false);
    // A gentle "look here": two soft mallet notes rising a fourth.
    Marimba(b, At(0.0, 0.0, 79, 0.8f, -0.1f), 0.12f);
    Marimba(b, At(0.12, 0.0, 84, 0.9f, 0.1f), 0.16f);
    return b;
}

Buffer Transfer() {
    Buffer b(0.58, false);
    // A curtain of air sweeping up and away, with an open fifth glowing under it.
    Noise(b, NoiseBurst{0.0, 0.3, 300, 2600, 1.0f, 0.12f, 1.2f, 0.7f, -0.3f, 71});
    Noise(b, NoiseBurst{0.22, 0.34, 2600, 500, 1.0f, 0.04f, 2.0f, 0.6f, 0.3f, 72});
    Buffer pad(0.58, false);
    SoftSaw(pad, At(0.05, 0.3, 72, 0.3f, 0.0f), 0.12f, 0.2f, 8.0f);
    SoftSaw(pad, At(0.05, 0.3, 79, 0.25f, 0.0f), 0.12f, 0.2f, 8.0f);
    LowPass(pad, 1500.0f);
    Mix(b, pad, 1.0f);
    return b;
}

} // namespace content::sound::recipes
