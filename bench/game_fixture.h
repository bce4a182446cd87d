#pragma once
// What the whole-game benchmarks share: a data folder holding a played game
// (a full board, consent given, the rating prompt answered), and a session of
// the game on it.
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameSession.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/IArray.h"
#include "model/ModelAssets.h"
#include "model/Square.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/Log.h"
#include "screens/PrivacyStatement.h"

namespace bench_game {

// CPU time of every thread of the process (a renderer's own threads included), in seconds.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A temporary folder removed with the object.
class DataDir {
  public:
    DataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "presidium-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A game in play: every cell holds a piece (levels `spread` apart cycle, so
// equal pieces exist to merge), and nothing stands in front of the board.
// With `topReached`, the last cell holds the theme's top level: every
// president of the theme has been reached.
inline void SeedPlayedGame(const std::filesystem::path& dir, int levels = 12, bool topReached = false) {
    IPlayerPrefs::Open(dir);
    ModelAssets::EnsureRegistered();
    Settings::SetFirstPlay(true);
    Settings::SetRated(true);
    IPlayerPrefs::SetInt(PrivacyStatement::KEY, 1);
    GameData d;
    for (int i = 0; i < 16; ++i)
        d.board->data[static_cast<std::size_t>(i)]->Set(i % levels, Square::Type::Active);
    if (topReached) {
        const int top = static_cast<int>(ThemeResource::Require().CurrentTheme()->sprites.size()) - 1;
        d.board->data[15]->Set(top, Square::Type::Active);
    }
    d.level = 3;
    d.coin = SecuredDouble(2.5e6);
    IPlayerPrefs::Set(ThemeResource::Require().CurrentTheme()->dataName, d);
    IPlayerPrefs::Close();
}

inline GameOptions Options(const std::filesystem::path& dir, int width, int height) {
    GameOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    o.mute = true;
    o.width = width;
    o.height = height;
    o.sizeGiven = true;
    return o;
}

// Chooses the headless renderer for sessions made while it lives: OpenGL
// (offscreen driver) or the software renderer (dummy driver).
class Renderer {
  public:
    explicit Renderer(bool software) { setenv("SDL_VIDEODRIVER", software ? "dummy" : "offscreen", 1); }
    ~Renderer() { unsetenv("SDL_VIDEODRIVER"); }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
};

} // namespace bench_game

#include <random>
#include <sstream>

namespace bench_game {

// Scripted play: a drag between random cells every half second (mostly onto
// neighbours, so pieces meet), a focus change every half minute.
inline std::string RandomScript(double seconds, uint32_t seed) {
    std::mt19937 rng(seed);
    std::ostringstream s;
    for (double t = 1.0; t < seconds; t += 0.5) {
        const int from = static_cast<int>(rng() % 16);
        const int to = rng() % 2 ? (from + 1) % 16 : static_cast<int>(rng() % 16);
        s << t << " drag " << from << ' ' << to << '\n';
        if (static_cast<int>(t * 2) % 60 == 59) s << t + 0.1 << " focus out\n" << t + 0.3 << " focus in\n";
    }
    return s.str();
}

} // namespace bench_game
