// The two background loops. Each is a short song written in C and transposed: a chord chart
// (one to two chords a bar), a melody in a small note notation, and an arrangement that turns
// them into voices. The buffer wraps, so tails of the last bar ring into the first and the loop
// repeats without a seam.
#include <array>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/Recipes.h"

namespace content::sound::recipes {
namespace {

using namespace synth;

constexpr int kBeatsPerBar = 4;

struct Chord {
    int root;                   // semitones above C
    std::array<int, 3> voicing; // close voicing around middle C, MIDI
};

Chord ChordByName(std::string_view name) {
    if (name == "I") return {0, {60, 64, 67}};
    if (name == "ii") return {2, {57, 62, 65}};
    if (name == "iii") return {4, {59, 64, 67}};
    if (name == "IV") return {5, {57, 60, 65}};
    if (name == "V") return {7, {59, 62, 67}};
    if (name == "vi") return {9, {57, 60, 64}};
    throw std::logic_error("music: unknown chord \"" + std::string(name) + "\"");
}

struct ChordSpan {
    double beat, beats;
    Chord chord;
};

struct MelodyNote {
    double beat, beats;
    int midi;
};

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find(sep, pos), text.size());
        out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view w : Split(text, ' '))
        if (!w.empty()) out.push_back(w);
    return out;
}

// "I V | vi IV": bars separated by '|', the chords of a bar share it equally.
std::vector<ChordSpan> ParseChords(std::string_view chart) {
    std::vector<ChordSpan> spans;
    double beat = 0;
    for (std::string_view bar : Split(chart, '|')) {
        const auto names = Words(bar);
        if (names.empty()) throw std::logic_error("music: empty bar in chord chart");
        const double each = static_cast<double>(kBeatsPerBar) / names.size();
        for (std::string_view n : names) {
            spans.push_back({beat, each, ChordByName(n)});
            beat += each;
        }
    }
    return spans;
}

// Notes as "e5:1.5" (name, octave, beats; one beat when ":" is left out), "bb4" for B flat,
// "f#5" for F sharp, "r:1" for a rest, '|' between bars. Each bar must fill four beats: a slip
// in the score is an error, not a loop that drifts.
std::vector<MelodyNote> ParseMelody(std::string_view score) {
    static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    std::vector<MelodyNote> notes;
    double beat = 0;
    int bar = 1;
    for (std::string_view barText : Split(score, '|')) {
        double inBar = 0;
        for (std::string_view w : Words(barText)) {
            const size_t colon = w.find(':');
            const std::string_view pitch = w.substr(0, colon);
            const double beats = colon == std::string_view::npos
                                     ? 1.0
                                     : std::strtod(std::string(w.substr(colon + 1)).c_str(), nullptr);
            if (beats <= 0) throw std::logic_error("music: bad length in \"" + std::string(w) + "\"");
            if (pitch != "r") {
                if (pitch.size() < 2 || pitch[0] < 'a' || pitch[0] > 'g')
                    throw std::logic_error("music: bad note \"" + std::string(w) + "\"");
                int semis = kSemitone[pitch[0] - 'a'];
                size_t i = 1;
                if (pitch[i] == '#' || (pitch[i] == 'b' && i + 1 < pitch.size())) {
                    semis += pitch[i] == '#' ? 1 : -1;
                    ++i;
                }
                if (i + 1 != pitch.size() || !std::isdigit(static_cast<unsigned char>(pitch[i])))
                    throw std::logic_error("music: bad note \"" + std::string(w) + "\"");
                const int octave = pitch[i] - '0';
                notes.push_back({beat + inBar, beats, 12 * (octave + 1) + semis});
            }
            inBar += beats;
        }
        if (inBar != kBeatsPerBar)
            throw std::logic_error("music: bar " + std::to_string(bar) + " holds " + std::to_string(inBar) +
                                   " beats");
        beat += inBar;
        ++bar;
    }
    return notes;
}

struct Song {
    double bpm;
    int key; // semitones added to everything written
    std::vector<ChordSpan> chords;
    std::vector<MelodyNote> melody;

    double beatSeconds() const { return 60.0 / bpm; }
    double beats() const { return chords.empty() ? 0 : chords.back().beat + chords.back().beats; }
    double seconds() const { return beats() * beatSeconds(); }
    double At(double beat) const { return beat * beatSeconds(); }
    double Hz(int midi) const { return MidiToHz(midi + key); }
};

Song MakeSong(double bpm, int key, std::string_view chart, std::string_view score) {
    Song s{bpm, key, ParseChords(chart), ParseMelody(score)};
    if (s.melody.empty() || s.melody.back().beat + s.melody.back().beats > s.beats())
        throw std::logic_error("music: the melody does not fit the chord chart");
    return s;
}

// Sustained chords: each swells in and hands over to the next through an overlapping release.
void PadPart(Buffer& out, const Song& s, float gain, float cutoff) {
    Buffer pad(s.seconds(), true);
    for (const ChordSpan& c : s.chords)
        for (int midi : c.chord.voicing)
            SoftSaw(pad, Note{s.At(c.beat), s.At(c.beats), s.Hz(midi), gain, 0.0f}, 0.5f, 0.9f, 7.0f);
    LowPass(pad, cutoff);
    Mix(out, pad, 1.0f);
}

// Mallets walking up and down the chord an octave above the pad, one note per eighth.
void ArpPart(Buffer& out, const Song& s, float gain, float decay) {
    static constexpr std::array<int, 8> kPattern{0, 1, 2, 3, 2, 1, 2, 1};
    for (const ChordSpan& c : s.chords) {
        const auto& v = c.chord.voicing;
        const std::array<int, 4> tones{v[0] + 12, v[1] + 12, v[2] + 12, v[0] + 24};
        const int eighths = static_cast<int>(c.beats * 2);
        const int first = static_cast<int>(c.beat * 2);
        for (int e = 0; e < eighths; ++e) {
            const int step = (first + e) % 8;
            const float accent = step % 2 == 0 ? 1.0f : 0.7f;
            const float pan = step % 2 == 0 ? -0.35f : 0.35f;
            Marimba(out, Note{s.At(c.beat + 0.5 * e), 0.0, s.Hz(tones[kPattern[step]]), gain * accent, pan},
                    decay);
        }
    }
}

void MelodyPart(Buffer& out, const Song& s, float gain, float bellGain) {
    for (const MelodyNote& m : s.melody) {
        const double len = s.At(m.beats) * 0.92; // a breath between notes
        Flute(out, Note{s.At(m.beat), len, s.Hz(m.midi), gain, 0.1f}, 0.04f, 0.22f);
        if (bellGain > 0)
            Bell(out, Note{s.At(m.beat), 0.0, s.Hz(m.midi + 12), bellGain, -0.1f},
                 BellShape{2.0f, 0.8f, 0.35f, 0.06f});
    }
}

void Finish(Buffer& b, float wet, float room, float peakDb) {
    Reverb(b, wet, room);
    RemoveDc(b);
    NormalizePeak(b, peakDb);
}

// The music sits well under the effects (they peak at -3 dBFS).
constexpr float kMusicPeakDb = -14.0f;

} // namespace

Buffer MusicNormal() {
    // Unhurried: a lullaby-like tune over a slow chart; the last bar leads back to the first.
    static const Song song = MakeSong(90.0, -7, // F major
                                      "I | V | vi | IV | I | iii | IV | V | IV | I | ii | V",
                                      "e5:1.5 d5:.5 c5 g4 | d5:3 r | c5 e5 a5:1.5 g5:.5 | f5:2 e5 c5 |"
                                      "e5:1.5 g5:.5 c6 b5:.5 a5:.5 | g5:3 r | a5 g5 f5 e5 | d5:2 r g4 |"
                                      "a4 c5 f5:1.5 e5:.5 | e5:2 g5 e5 | f5 e5 d5 c5 | b4:2 d5 r");
    Buffer b(song.seconds(), true);
    PadPart(b, song, 0.16f, 1100.0f);
    for (const ChordSpan& c : song.chords) {
        const int root = 48 + c.chord.root;
        Bass(b, Note{song.At(c.beat), song.At(2.0) * 0.95, song.Hz(root), 0.36f, 0.0f});
        Bass(b, Note{song.At(c.beat + 2.0), song.At(2.0) * 0.95, song.Hz(root + 7), 0.28f, 0.0f});
    }
    ArpPart(b, song, 0.17f, 0.25f);
    MelodyPart(b, song, 0.3f, 0.0f);
    Finish(b, 0.55f, 0.82f, kMusicPeakDb);
    return b;
}

Buffer MusicRun() {
    // Brighter and quicker, with a soft beat; still gentle enough to play for a long time.
    static const Song song = MakeSong(120.0, -5, // G major
                                      "I | V | vi | IV | I | V | IV | V | vi | IV | I | V | vi | IV | ii | V",
                                      "g5:.5 e5:.5 g5 c6 g5 | b5:1.5 a5:.5 g5 d5 | c6 b5:.5 a5:.5 e5 a5 |"
                                      "a5:1.5 g5:.5 f5 c5 | e5:.5 g5:.5 c6 e6 d6 | d6:1.5 b5:.5 g5:2 |"
                                      "a5 c6 f6 e6:.5 d6:.5 | d6:2 r g5 | e6 c6:.5 a5:.5 e5 a5 |"
                                      "f5 a5 c6:1.5 a5:.5 | g5:1.5 e5:.5 c5 e5 | d5:2 g5 b5 |"
                                      "c6:1.5 b5:.5 a5 e5 | f5 a5 c6 a5 | d6:1.5 c6:.5 a5 f5 | g5 b5 d6 r");
    Buffer b(song.seconds(), true);
    PadPart(b, song, 0.1f, 1600.0f);
    for (const ChordSpan& c : song.chords) {
        static constexpr std::array<int, 4> kWalk{0, 0, 7, 12};
        for (int q = 0; q < kBeatsPerBar; ++q)
            Bass(b, Note{song.At(c.beat + q), song.At(0.45), song.Hz(48 + c.chord.root + kWalk[q]), 0.36f,
                         0.0f});
    }
    const int beats = static_cast<int>(song.beats());
    for (int beat = 0; beat < beats; ++beat) {
        if (beat % 2 == 0) Kick(b, song.At(beat), 0.45f);
        const float pan = beat % 2 == 0 ? -0.3f : 0.3f;
        Noise(b, NoiseBurst{song.At(beat + 0.5), 0.05, 7500, 7000, 1.5f, 0.002f, 3.0f, 0.09f, pan,
                            static_cast<uint32_t>(1000 + beat)});
    }
    ArpPart(b, song, 0.15f, 0.18f);
    MelodyPart(b, song, 0.26f, 0.08f);
    Finish(b, 0.4f, 0.78f, kMusicPeakDb);
    return b;
}

} // namespace content::sound::recipes
