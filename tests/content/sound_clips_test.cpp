// The synthesized clips: format, length, level, no offset, clean edges, seamless music loops,
// and the same samples on every render.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "content/sound/Sound.h"
#include "content/sound/Synth.h"

namespace {

using content::sound::ClipNames;
using content::sound::IsMusic;
using content::sound::Synthesize;

double Db(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-12));
}

struct Stats {
    double peakDb = 0;
    double loudestDb = 0;    // RMS of the loudest 50 ms, both channels
    double mean[2] = {0, 0}; // per channel, as a fraction of full scale
};

Stats Measure(const engine::Pcm& pcm) {
    Stats s;
    const size_t frames = pcm.samples.size() / 2;
    int peak = 0;
    double sum[2] = {0, 0};
    for (size_t i = 0; i < pcm.samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(pcm.samples[i])));
        sum[i % 2] += pcm.samples[i];
    }
    s.peakDb = Db(peak / 32768.0);
    for (int c = 0; c < 2; ++c)
        s.mean[c] = sum[c] / frames / 32768.0;
    const size_t window = 2205;
    double loudest = 0;
    for (size_t start = 0; start + window <= frames; start += window / 2) {
        double e = 0;
        for (size_t i = 2 * start; i < 2 * (start + window); ++i)
            e += std::pow(pcm.samples[i] / 32768.0, 2);
        loudest = std::max(loudest, e / (2 * window));
    }
    s.loudestDb = 10.0 * std::log10(std::max(loudest, 1e-24));
    return s;
}

// Rendering the loops is the slow part: do it once for the whole suite.
class Clips : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const std::string& name : ClipNames())
            rendered[name] = Synthesize(name);
    }
    static inline std::map<std::string, engine::Pcm> rendered;
};

TEST_F(Clips, EverySoundTheGameNamesExistsExactlyOnce) {
    const std::set<std::string> effects{"buttonClick", "collect",    "bonus",        "move",
                                        "merge",       "run",        "openBox",      "newCharacter",
                                        "upgrade",     "bigCollect", "moveTutorial", "transfer"};
    const std::set<std::string> music{"backgroundMusicNormal", "backgroundMusicRun"};
    const std::set<std::string> names(ClipNames().begin(), ClipNames().end());
    EXPECT_EQ(names.size(), ClipNames().size()) << "a name is listed twice";
    std::set<std::string> expected = effects;
    expected.insert(music.begin(), music.end());
    EXPECT_EQ(names, expected);
    for (const std::string& n : ClipNames())
        EXPECT_EQ(IsMusic(n), music.count(n) == 1) << n;
}

TEST_F(Clips, AreStereoAt44100WithWholeFrames) {
    for (const auto& [name, pcm] : rendered) {
        EXPECT_EQ(pcm.sampleRate, 44100) << name;
        EXPECT_EQ(pcm.channels, 2) << name;
        EXPECT_EQ(pcm.samples.size() % 2, 0u) << name;
    }
}

TEST_F(Clips, EffectsAreShortPeakNearMinus3AndSitAtAConsistentLoudness) {
    for (const auto& [name, pcm] : rendered) {
        if (IsMusic(name)) continue;
        SCOPED_TRACE(name);
        EXPECT_GT(pcm.seconds(), 0.05);
        EXPECT_LT(pcm.seconds(), 0.6);
        const Stats s = Measure(pcm);
        EXPECT_LE(s.peakDb, -1.0);
        EXPECT_GE(s.peakDb, -4.0);
        // The loudest moment of every effect within a few dB of the others.
        EXPECT_GE(s.loudestDb, -18.0);
        EXPECT_LE(s.loudestDb, -8.0);
    }
}

TEST_F(Clips, EffectsStartAndEndInSilence) {
    // A clip that starts or stops on a non-zero sample clicks.
    for (const auto& [name, pcm] : rendered) {
        if (IsMusic(name)) continue;
        SCOPED_TRACE(name);
        const auto& s = pcm.samples;
        for (size_t i : {size_t{0}, size_t{1}, s.size() - 2, s.size() - 1})
            EXPECT_LE(std::abs(s[i]), 16) << i;
    }
}

TEST_F(Clips, MusicLoopsAreLongAndMixedWellBelowTheEffects) {
    double quietestEffect = 0;
    for (const auto& [name, pcm] : rendered)
        if (!IsMusic(name)) quietestEffect = std::min(quietestEffect, Measure(pcm).loudestDb);
    for (const auto& [name, pcm] : rendered) {
        if (!IsMusic(name)) continue;
        SCOPED_TRACE(name);
        EXPECT_GE(pcm.seconds(), 30.0);
        const Stats s = Measure(pcm);
        EXPECT_LE(s.peakDb, -9.0);
        EXPECT_LE(s.loudestDb, quietestEffect - 3.0);
        EXPECT_GE(s.loudestDb, -30.0) << "too quiet to hear";
    }
}

TEST_F(Clips, HaveNoDcOffset) {
    for (const auto& [name, pcm] : rendered) {
        const Stats s = Measure(pcm);
        EXPECT_LT(std::abs(s.mean[0]), 1e-3) << name;
        EXPECT_LT(std::abs(s.mean[1]), 1e-3) << name;
    }
}

TEST_F(Clips, MusicLoopJoinsItsEndToItsStartSmoothly) {
    for (const auto& [name, pcm] : rendered) {
        if (!IsMusic(name)) continue;
        SCOPED_TRACE(name);
        const auto& s = pcm.samples;
        const int frames = static_cast<int>(s.size() / 2);
        // Read the loop as it plays, wrapping at its end. A note cut off at the end, or a
        // filter starting from rest, shows as a kink: the curvature (second difference) at the
        // seam stands out from the curvature of the 10 ms on either side of it.
        const auto at = [&](int frame, int c) {
            return static_cast<int>(s[2 * ((frame + frames) % frames) + c]);
        };
        const auto curve = [&](int frame, int c) {
            return std::abs(at(frame - 1, c) - 2 * at(frame, c) + at(frame + 1, c));
        };
        for (int c = 0; c < 2; ++c) {
            int around = 0;
            for (int i = 2; i < 441; ++i)
                around = std::max({around, curve(i, c), curve(-i - 1, c)});
            EXPECT_LE(std::max(curve(-1, c), curve(0, c)), around * 3 / 2 + 8) << "channel " << c;
        }
    }
}

TEST_F(Clips, RenderTheSameSamplesEveryTime) {
    for (const auto& [name, pcm] : rendered)
        EXPECT_TRUE(Synthesize(name).samples == pcm.samples) << name;
}

TEST(Sound, UnknownClipNameIsRefusedByName) {
    try {
        Synthesize("fanfare");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"fanfare\""), std::string::npos) << e.what();
    }
}

// The loop buffer and the processing on it are what make the music seamless: a note ringing past
// the end comes back in at the start, and a reverb starts with the tail the end leaves behind.
TEST(Sound, LoopBufferWrapsRingingNotesAndReverbTailsIntoItsStart) {
    using namespace content::sound::synth;
    const auto startEnergy = [](const Buffer& b) {
        double e = 0;
        for (int i = 0; i < 4410; ++i)
            e += b.left()[i] * b.left()[i];
        return e;
    };
    const auto bell = [](bool loop) {
        Buffer b(1.0, loop);
        Bell(b, Note{0.95, 0.0, 880.0, 0.8f, 0.0f}, BellShape{2.0f, 1.0f, 0.3f, 0.05f});
        return b;
    };
    EXPECT_EQ(startEnergy(bell(false)), 0.0);
    EXPECT_GT(startEnergy(bell(true)), 1e-3);

    const auto reverbed = [](bool loop) {
        Buffer b(1.0, loop);
        for (int i = 0; i < 64; ++i)
            b.Add(b.frames() - 2000 + i, 0.5f, 0.5f);
        Reverb(b, 0.5f, 0.8f);
        return b;
    };
    EXPECT_EQ(startEnergy(reverbed(false)), 0.0);
    EXPECT_GT(startEnergy(reverbed(true)), 1e-6);
}

} // namespace
