// Every way the running board is replaced or read back (a map entry, the
// current nation's included; the next nation after a win; the move to a new
// area) keeps the coins the outgoing board held: they are written under its
// own nation's key first.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "E2eFixture.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/UiKit.h"

using namespace content::taps;

using namespace e2e;

namespace {

struct RebuildCase {
    const char* name;
    // The first nation's board, from what its data gives.
    std::function<GameData(const Theme&)> seed;
    // Played from the start (after the first income ticks), then the taps, each
    // followed by `settle` seconds.
    const char* script;
    std::vector<std::string> taps;
    bool sameNation;
};

class RebuildTest : public GameTest, public ::testing::WithParamInterface<RebuildCase> {};

void PrintTo(const RebuildCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(RebuildTest, CoinsAfterTheRebuildEqualTheCoinsBefore) {
    const RebuildCase& c = GetParam();
    const auto& themes = Themes().Themes();
    GameData seed = c.seed(*themes[0]);
    seed.level = 5; // no level rise, no rating step
    seed.SetCoin(SecuredDouble(5000));
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, seed);
        // A second nation played before, so its map entry is open.
        IPlayerPrefs::Set(themes[1]->dataName, RecordWith({{0, 0}}));
    });
    Start(ParseScript(c.script));
    // Long enough for income ticks that no periodic write has caught yet.
    session_->StepSeconds(3.3);
    const std::shared_ptr<GameData> outgoing = Live();
    ASSERT_NE(outgoing, nullptr);
    ASSERT_GT(outgoing->Coin().Value(), 5000.0);
    session_->StepSeconds(1.7);
    for (size_t i = 0; i < c.taps.size(); ++i) {
        // Earned just now, after any periodic write.
        if (i + 1 == c.taps.size()) outgoing->AddCoin(SecuredDouble(123));
        ASSERT_TRUE(Tap(c.taps[i], i + 1 == c.taps.size() ? 0.0 : 0.6))
            << "nothing to tap named " << c.taps[i];
    }
    // The outgoing record stops earning in the frame the new board appears.
    for (int i = 0; i < 900 && Live() == outgoing; ++i)
        session_->Step();
    ASSERT_NE(Live(), outgoing) << "the board was not rebuilt";
    const double before = outgoing->Coin().Value();
    if (c.sameNation) {
        EXPECT_EQ(Live()->Coin().Value(), before) << "the rebuilt board lost coins";
    } else {
        EXPECT_NE(ThemeResource::Require().CurrentTheme()->dataName, firstTheme_);
        auto stored = StoredRecordOf(firstTheme_);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->Coin().Value(), before) << "the outgoing nation lost coins";
    }
    Stop();
    // And on disk, after the game has ended.
    auto kept = StoredRecordOf(firstTheme_);
    ASSERT_NE(kept, nullptr);
    EXPECT_GE(kept->Coin().Value(), before);
}

// A record whose board holds the given (cell, level) pieces, all active.
GameData Board(std::initializer_list<std::pair<int, int>> pieces) {
    GameData d;
    for (const auto& [cell, level] : pieces)
        d.board->data[static_cast<size_t>(cell)]->Set(level, Square::Type::Active);
    return d;
}

GameData Plain(const Theme&) {
    return Board({{0, 1}, {1, 2}, {2, 3}});
}

GameData TopPair(const Theme& theme) {
    const int top = static_cast<int>(theme.sprites.size()) - 1;
    return Board({{0, top}, {1, top}, {2, 1}});
}

// Two pieces whose merge reaches the nation's second area.
GameData AreaPair(const Theme& theme) {
    const int level = theme.backgroundDatas[0]->max;
    return Board({{0, level}, {1, level}, {2, 1}});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RebuildTest,
    ::testing::Values(
        RebuildCase{"map entry of the current nation", Plain, "", {kMapButton, Nth(kMapItem, 0)}, true},
        RebuildCase{"map entry of another nation", Plain, "", {kMapButton, Nth(kMapItem, 1)}, false},
        RebuildCase{"next nation after a win", TopPair, "3.4 drag 0 1\n", {kGoButton}, false},
        RebuildCase{"new area after a new president", AreaPair, "3.4 drag 0 1\n", {kContinueButton}, true}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

} // namespace
