// A long run of random play with restarts, checking the game after every frame.
//
// The default run, which CI runs, plays one game hour. The long form is chosen
// by the environment:
//   PRESIDIUM_SOAK_HOURS=24   game hours to play
//   PRESIDIUM_SOAK_SEED=N     the random play (default 1)
// Resident memory is compared between the first hour (or the first quarter of
// a shorter run) and the last frame of play, from 4 game hours on: in a shorter
// run a leak's growth is within the allocator's noise. Run the long form in a
// release build; under AddressSanitizer resident memory is mostly its shadow
// and its quarantine of freed blocks. What a run leaves behind is checked at
// every length by the restart tests.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "E2eFixture.h"
#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "foundation/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Text.h"
#include "platform/storage/Json.h"
#include "soak_play.h"

using namespace e2e;

namespace {

double EnvNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const double d = std::strtod(v, &end);
    return end && *end == '\0' && d > 0 ? d : fallback;
}

constexpr int64_t kFramesPerHour = 3600 * 60;

// Warnings of a day of play stay off the terminal; the capture still sees them.
struct QuietLog {
    QuietLog() { engine::Log::SetQuiet(true); }
    ~QuietLog() { engine::Log::SetQuiet(false); }
};

} // namespace

TEST_F(GameTest, SoakOfRandomPlayKeepsBoardRecordAndMemorySound) {
    const double hours = EnvNumber("PRESIDIUM_SOAK_HOURS", 1.0);
    const auto seed = static_cast<uint32_t>(EnvNumber("PRESIDIUM_SOAK_SEED", 1));
    const auto total = static_cast<int64_t>(hours * static_cast<double>(kFramesPerHour));
    const int64_t referenceAt = std::min<int64_t>(kFramesPerHour, total / 4);
    const bool checkMemory = hours >= 4;

    WithStore([] { Settings::SetFirstPlay(true); });
    engine::Random::InitState(seed);
    engine::LogCapture log;
    QuietLog quiet;
    soak::Invariants rules;
    soak::RandomPlay play(seed);
    // Restarts every 10 to 40 game minutes; at least one in any run.
    auto nextRestart = [&](int64_t now) {
        return now + std::min<int64_t>(total / 2 + 1, play.Uniform(10, 40) * 60 * 60);
    };

    const auto wallStart = std::chrono::steady_clock::now();
    Start();
    int64_t restartAt = nextRestart(0);
    int restarts = 0, quits = 0;
    std::size_t referenceRss = 0, playingRss = 0, peakRss = 0;
    soak::MemoryBreakdown referenceMemory, playingMemory;
    int topLevel = 0;
    for (int64_t f = 1; f <= total; ++f) {
        play.BeforeFrame(session_->app());
        session_->Step();
        const std::string fault = rules.Check(log);
        ASSERT_TRUE(fault.empty()) << "after " << static_cast<double>(f) / kFramesPerHour
                                   << " game hours (seed " << seed << "): " << fault;
        if (Game* g = Game::Instance(); g && g->SubGame() && g->SubGame()->GameData())
            topLevel = std::max(topLevel, g->SubGame()->GameData()->ValueMax());

        // Memory is compared between like moments, so that what happens to be
        // open (an album full of portraits, a win popup) is not taken
        // for growth: the board with no popup open, the first such frame from
        // the reference on and the last such frame of play (sampled once a
        // second over the last game hour). Either falls back to its plain frame.
        const bool bare = soak::BareBoard();
        // Each compared figure comes with what made it up, to tell what differs.
        if ((f >= referenceAt && referenceRss == 0 && bare) || (f == total && referenceRss == 0)) {
            referenceMemory = soak::SampleMemory();
            referenceRss = referenceMemory.resident;
        }
        if ((f > total - kFramesPerHour && f % 60 == 0 && bare) || (f == total && playingRss == 0)) {
            playingMemory = soak::SampleMemory();
            playingRss = playingMemory.resident;
        }
        // A long run says how far it is, every game hour.
        if (hours >= 2 && f % kFramesPerHour == 0) {
            std::printf("soak: hour %lld, %.0f s wall, %s%s\n", static_cast<long long>(f / kFramesPerHour),
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
                        bare ? "board: " : "popup open: ", soak::SampleMemory().Line().c_str());
            std::fflush(stdout);
        }
        if (f % (10 * 60 * 60) == 0) {
            peakRss = std::max(peakRss, soak::ResidentBytes());
            // Keeps the capture itself from growing over a day of play.
            log.Clear();
            rules.Reset();
        }

        const bool quit = session_->hasQuit();
        if (quit || f >= restartAt) {
            // A restart rebuilds the running record exactly as it was kept on the way out.
            std::string key, before;
            if (Game* g = Game::Instance(); g && g->SubGame() && g->SubGame()->GameData()) {
                key = ThemeResource::Require().CurrentTheme()->dataName;
                before = engine::ToJsonText(*g->SubGame()->GameData());
            }
            Stop();
            rules.Reset();
            Start();
            quit ? ++quits : ++restarts;
            restartAt = nextRestart(f);
            for (int i = 0; i < 60 && !before.empty(); ++i) {
                session_->Step();
                Game* g = Game::Instance();
                if (!g || !g->SubGame() || !g->SubGame()->GameData()) continue;
                if (ThemeResource::Require().CurrentTheme()->dataName == key) {
                    ASSERT_EQ(engine::ToJsonText(*g->SubGame()->GameData()), before)
                        << "restart " << restarts;
                }
                break;
            }
        }
    }
    Stop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const std::size_t endRss = soak::ResidentBytes();
    peakRss = std::max({peakRss, playingRss, endRss});

    std::printf("soak: %.2f game hours (seed %u) in %.0f s wall: %lld drags, %lld taps, %lld focus changes, "
                "%d restarts, %d quits, highest level %d; resident %.1f MB at %.2f h, %.1f MB at the end "
                "of play, %.1f MB after the last run, %.1f MB at most\n",
                hours, seed, wall, static_cast<long long>(play.drags), static_cast<long long>(play.taps),
                static_cast<long long>(play.focusChanges), restarts, quits, topLevel,
                static_cast<double>(referenceRss) / 1e6, static_cast<double>(referenceAt) / kFramesPerHour,
                static_cast<double>(playingRss) / 1e6, static_cast<double>(endRss) / 1e6,
                static_cast<double>(peakRss) / 1e6);
    std::printf("soak: compared, first bare board from %.2f h: %s\n",
                static_cast<double>(referenceAt) / kFramesPerHour, referenceMemory.Line().c_str());
    std::printf("soak: compared, last bare board of play: %s\n", playingMemory.Line().c_str());
    RecordProperty("game_hours", std::to_string(hours));
    RecordProperty("rss_reference_mb", std::to_string(static_cast<double>(referenceRss) / 1e6));
    RecordProperty("rss_end_mb", std::to_string(static_cast<double>(playingRss) / 1e6));
    EXPECT_GT(play.drags, 0);
    if (checkMemory) {
        EXPECT_LE(static_cast<double>(playingRss), 1.10 * static_cast<double>(referenceRss))
            << "resident memory grew from " << referenceRss << " to " << playingRss << " bytes";
    }
}
