// Tampered progress records, started from a store file: each is repaired as
// it is read (one warning per field, the text as read copied aside), the game
// plays on it, and what it saves afterwards reads back unchanged.
#include <gmock/gmock.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "E2eFixture.h"
#include "content/templates/HudTemplates.h"
#include "model/RecordCheck.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"

using namespace content::taps;

using namespace e2e;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Messages come back in the order of the log's entries, which the repair test relies on when it
// takes the first warning for the repair's.
std::vector<std::string> Warnings(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Warning) out.push_back(e.message);
    return out;
}

class HostileRecordTest : public GameTest {
  protected:
    // A theme has one sprite per level, so levels run from 0 to this count minus 1. This is the
    // first theme's count; a record of another theme needs that theme's own.
    static int LevelCount() { return static_cast<int>(Themes().Themes().front()->sprites.size()); }

    // Stores `record` (after `tamper` edits its JSON) as the first theme's, starts the game and
    // plays a few seconds. Returns the text stored.
    std::string StartOn(const GameData& record, const std::function<void(nlohmann::json&)>& tamper = {}) {
        // The record passes through JSON so that tamper can write values and array sizes straight
        // into the text. The stored string is returned because the copy set aside by a repair must
        // equal it.
        auto json = nlohmann::json::parse(engine::ToJsonText(record));
        if (tamper) tamper(json);
        const std::string text = json.dump();
        WithStore([&] {
            PlayedBefore();
            IPlayerPrefs::SetString(firstTheme_, text);
        });
        Start();
        session_->StepSeconds(3);
        return text;
    }

    // Looks at the names directly in the data folder, not in subfolders. The order of a directory
    // listing is unspecified, so callers check the count before they use an entry.
    std::vector<fs::path> Copies(const std::string& prefix) const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().starts_with(prefix)) out.push_back(e.path());
        return out;
    }
};

TEST_F(HostileRecordTest, EachTamperedFieldIsRepairedOnReadNamedInTheLogAndTheTextKept) {
    const int top = LevelCount() - 1;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(GameData&)> make;                 // on the record before it is written
        std::function<void(nlohmann::json&)> tamper;         // on its text
        const char* field;                                   // named in the warning
        std::function<void(const GameData&)> check;          // the running record
    };
    // Replaces the cells by n copies of the first. The reference data points into the document, so
    // the first cell has to be copied out before the array is emptied. n is captured by value
    // because the returned function outlives this call.
    auto cells = [](std::size_t n) {
        return [n](nlohmann::json& j) {
            auto& data = j["board"]["data"];
            nlohmann::json cell = data[0];
            data = nlohmann::json::array();
            for (std::size_t i = 0; i < n; ++i) data.push_back(cell);
        };
    };
    // Whether the text has too few cells, too many or none, the running board has 16.
    auto boardOf16 = [](const GameData& d) { EXPECT_EQ(d.board->Length(), 16); };
    // Each case fills make or tamper and leaves the other null, which gives an empty std::function
    // that is skipped. Levels must land on the nearest end of their range, so 9999 becomes top and
    // INT_MIN becomes 0; the cell state checks only demand that the bad number is gone.
    const Case cases[] = {
        {"a piece far above the top level", nullptr,
         [](nlohmann::json& j) { j["board"]["data"][0] = {{"_value", 9999}, {"_squareType", 1}}; },
         "board.data[0]._value", [top](const GameData& d) { EXPECT_EQ(d.board->data[0]->Value(), top); }},
        {"a negative piece level", nullptr,
         [](nlohmann::json& j) { j["board"]["data"][0] = {{"_value", INT_MIN}, {"_squareType", 2}}; },
         "board.data[0]._value", [](const GameData& d) { EXPECT_EQ(d.board->data[0]->Value(), 0); }},
        {"cell state 7", nullptr, [](nlohmann::json& j) { j["board"]["data"][0]["_squareType"] = 7; },
         "board.data[0]._squareType",
         [](const GameData& d) { EXPECT_NE(static_cast<int>(d.board->data[0]->SquareType()), 7); }},
        {"cell state -1", nullptr, [](nlohmann::json& j) { j["board"]["data"][5]["_squareType"] = -1; },
         "board.data[5]._squareType",
         [](const GameData& d) { EXPECT_NE(static_cast<int>(d.board->data[5]->SquareType()), -1); }},
        {"no cells", nullptr, cells(0), "board.data", boardOf16},
        {"15 cells", nullptr, cells(15), "board.data", boardOf16},
        {"17 cells", nullptr, cells(17), "board.data", boardOf16},
        {"100000 cells", nullptr, cells(100000), "board.data", boardOf16},
        {"infinite coins", [inf](GameData& d) { d.coin = SecuredDouble(std::int64_t{1} << 62, inf); }, nullptr, "coin",
         [](const GameData& d) { EXPECT_TRUE(std::isfinite(d.Coin().Value())); }},
        {"coins not a number", [](GameData& d) { d.coin = SecuredDouble(std::int64_t{1} << 62, std::nan("")); }, nullptr, "coin",
         [](const GameData& d) { EXPECT_TRUE(std::isfinite(d.Coin().Value())); }},
        {"negative coins", [](GameData& d) { d.coin = SecuredDouble(-1e9); }, nullptr, "coin",
         [](const GameData& d) { EXPECT_GE(d.Coin().Value(), 0.0); }},
        {"player level 2^31-1", [](GameData& d) { d.level = INT_MAX; }, nullptr, "level",
         [](const GameData& d) { EXPECT_EQ(d.level, MaxPlayerLevel()); }},
        {"negative experience", [](GameData& d) { d.currentExp = -40; }, nullptr, "currentExp",
         [](const GameData& d) { EXPECT_GE(d.currentExp, 0); }},
        {"time level 2^31-1", [](GameData& d) { d.timeLevel = INT_MAX; }, nullptr, "timeLevel",
         [](const GameData& d) { EXPECT_EQ(d.timeLevel, MaxTimeLevel()); }},
        {"character level 2^31-1", [](GameData& d) { d.characterLevel = INT_MAX; }, nullptr, "characterLevel",
         [top](const GameData& d) { EXPECT_EQ(d.characterLevel, top); }},
        {"negative income level", [](GameData& d) { d.incomeLevel = -3; }, nullptr, "incomeLevel",
         [](const GameData& d) { EXPECT_EQ(d.incomeLevel, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData record = RecordWith({{0, 2}, {1, 1}, {5, 1}});
        if (c.make) c.make(record);
        // The capture has to exist before StartOn, because the repair is logged while the record
        // is read.
        engine::LogCapture log;
        const std::string text = StartOn(record, c.tamper);
        ASSERT_FALSE(session_->hasQuit());
        const auto live = Live();
        ASSERT_TRUE(live);
        // Three seconds have been played on the repaired record by now, so the coins may have
        // grown; their checks ask for a finite or non-negative amount, not an exact one.
        c.check(*live);
        EXPECT_EQ(live->board->Length(), 16);

        const auto warnings = Warnings(log);
        ASSERT_FALSE(warnings.empty());
        // The space after the field name closes it off: without it, board.data would also match a
        // warning about board.data[0]._value.
        EXPECT_THAT(warnings[0], HasSubstr("\"" + firstTheme_ + "\" was repaired: " + c.field + " "));
        const auto copies = Copies("repaired-" + firstTheme_ + "-");
        ASSERT_EQ(copies.size(), 1u);
        std::ifstream in(copies[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << "the text as read is kept";
        Stop();

        // What the game saved needs no repair, and a second start reports none.
        auto stored = StoredRecord();
        ASSERT_TRUE(stored);
        // An empty result means nothing is left to repair. The record was fetched after Stop, so
        // what the game wrote while ending is covered too.
        EXPECT_TRUE(CheckRecord(*stored, LevelCount()).empty());
        engine::LogCapture again;
        Start();
        session_->StepSeconds(1);
        for (const auto& w : Warnings(again))
            EXPECT_THAT(w, ::testing::Not(HasSubstr("was repaired")));
        Stop();
        // The next case needs an empty folder: a copy left from this one has the same prefix and
        // would make the count 2.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(HostileRecordTest, ARecordOfAnotherThemeIsRepairedOnceWhenTheMapReadsIt) {
    const std::string other = Themes().Themes()[1]->dataName;
    auto json = nlohmann::json::parse(engine::ToJsonText(RecordWith({{0, 1}})));
    json["board"]["data"][0]["_value"] = 5000;
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::SetString(other, json.dump());
    });
    // The first run repairs the record and stores the result, so the second finds nothing to do:
    // one warning, then none, and still a single copy after both.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        engine::LogCapture log;
        Start();
        session_->StepSeconds(1);
        ASSERT_TRUE(Tap(kMapButton, 1.0));
        int repaired = 0;
        for (const auto& w : Warnings(log))
            repaired += w.find("\"" + other + "\" was repaired") != std::string::npos;
        EXPECT_EQ(repaired, run == 0 ? 1 : 0);
        Stop();
        EXPECT_EQ(Copies("repaired-" + other + "-").size(), 1u);
    }
    auto stored = StoredRecordOf(other);
    ASSERT_TRUE(stored);
    // Checked against the second theme's own sprite count, as that sets its highest level.
    EXPECT_TRUE(CheckRecord(*stored, static_cast<int>(Themes().Themes()[1]->sprites.size())).empty());
}

TEST_F(HostileRecordTest, APlayedRecordIsReadWithoutRepair) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(8);
    Stop();
    // Starts after the first run has stopped, so it holds just the messages from reading back what
    // that run saved.
    engine::LogCapture log;
    Start();
    session_->StepSeconds(2);
    for (const auto& w : Warnings(log))
        EXPECT_THAT(w, ::testing::Not(HasSubstr("was repaired")));
    EXPECT_TRUE(Copies("repaired-").empty());
}

TEST_F(HostileRecordTest, CoinsHoldAtTheLargestAmountAndUpgradesStopWhereTheirPriceEnds) {
    GameData record = RecordWith({{0, LevelCount() - 1}, {1, LevelCount() - 1}, {2, 3}});
    // Half of DBL_MAX plus a reward of DBL_MAX is 1.5 times DBL_MAX, which as a plain double sum
    // is infinity. The amount must stop at DBL_MAX instead.
    record.coin = SecuredDouble(DBL_MAX / 2);
    engine::LogCapture log;
    StartOn(record);
    const auto live = Live();
    ASSERT_TRUE(live);
    // A reward beyond the largest amount, and the income ticks that follow.
    live->AddCoin(SecuredDouble(DBL_MAX));
    UntilIncomeTick();
    EXPECT_EQ(live->Coin().Value(), DBL_MAX);
    // The reward and the income after it both meet the limit, yet the message may appear just
    // once.
    int said = 0;
    for (const auto& w : Warnings(log))
        said += w.find("largest amount") != std::string::npos;
    EXPECT_EQ(said, 1) << "said once as it is reached";

    // Three thousand purchases of each upgrade: the coins stay a finite amount, the levels stop.
    for (int i = 0; i < 3000; ++i) {
        // Refills the coins each round, so the levels stop at their maximum and not for lack of
        // money. The equalities below need 3000 rounds to be enough to reach the maxima.
        live->AddCoin(SecuredDouble(DBL_MAX));
        live->UpgradeTime();
        live->UpgradeIncome();
        live->UpgradeCharacter();
    }
    session_->StepSeconds(2);
    EXPECT_TRUE(std::isfinite(live->Coin().Value()));
    EXPECT_EQ(live->timeLevel, MaxTimeLevel());
    EXPECT_EQ(live->incomeLevel, MaxIncomeLevel());
    EXPECT_EQ(live->characterLevel, LevelCount() - 1);
    // Not a number is refused, the coins stay.
    live->AddCoin(SecuredDouble(std::nan("")));
    // NaN added to a sum makes the sum NaN, and later additions cannot bring it back.
    EXPECT_TRUE(std::isfinite(live->Coin().Value()));
    Stop();
    auto stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(CheckRecord(*stored, LevelCount()).empty()) << "the saved record needs no repair";
}

} // namespace
