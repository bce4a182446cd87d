// The screens reached from the HUD's buttons, on the whole game with its store
// file: travelling on the world map, the presidents album, the sound switches
// across a restart, the rating prompt, and the daily reward.
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "E2eFixture.h"
#include "audio/SoundController.h"
#include "board/effects/TransferEffect.h"
#include "content/templates/AlbumTemplates.h"
#include "content/templates/DailyTemplates.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/RateTemplates.h"
#include "content/templates/SettingsTemplates.h"
#include "content/templates/UiKit.h"
#include "foundation/SecuredDouble.h"
#include "foundation/Settings.h"
#include "model/DailyRewards.h"
#include "model/DateTime.h"
#include "model/Logic.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Browser.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/CoinView.h"
#include "screens/DailyRewardItem.h"
#include "screens/DailyRewardPopup.h"
#include "screens/GamePlayUI.h"
#include "screens/LevelUpPopup.h"
#include "screens/MapItem.h"
#include "screens/NewAreaPopup.h"
#include "screens/PresidentInfoPopup.h"
#include "screens/PresidentItem.h"
#include "screens/PresidentsPopup.h"
#include "screens/PresidentsView.h"
#include "screens/RateMePopup.h"
#include "screens/SettingsPopup.h"
#include "screens/WorldMapPopup.h"

using namespace content::taps;

using namespace e2e;

namespace {

std::string SpriteName(const engine::ui::Image* image) {
    return image && image->sprite() ? image->sprite()->name() : std::string("<none>");
}

// Null both when no object has the name and when the object lacks the component, so callers need
// only one check.
template <class T> T* Named(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
}

// The centre of a UI element lies on the screen.
bool OnScreen(engine::Component* c) {
    glm::vec3 corners[4];
    static_cast<engine::ui::RectTransform*>(c->transform())->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre: (100, 200) and
    // (300, 260) give (200, 230). It is compared with the screen size directly, and a centre
    // exactly on an edge counts as outside.
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    return centre.x > 0 && centre.y > 0 && centre.x < static_cast<float>(engine::Screen::width()) &&
           centre.y < static_cast<float>(engine::Screen::height());
}

} // namespace

TEST_F(GameTest, TheMapShowsEveryNationAndTravelsToAPlayedOneAndBack) {
    const ThemeResource& themes = Themes();
    const auto& home = themes.Themes()[0];
    const auto& away = themes.Themes()[1];
    // The two records differ in time level and in the cells they fill, so the checks after each
    // journey can tell which board was loaded.
    GameData homeRecord = RecordWith({{0, 3}});
    homeRecord.timeLevel = 2;
    homeRecord.level = 5;
    GameData awayRecord = RecordWith({{4, 4}, {7, 2}});
    awayRecord.timeLevel = 5;
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(home->dataName, homeRecord);
        IPlayerPrefs::Set(away->dataName, awayRecord);
    });
    Start();
    session_->StepSeconds(0.3);
    ASSERT_TRUE(Tap(kMapButton));
    ASSERT_NE(Top<WorldMapPopup>(), nullptr);

    auto entry = [](int i) { return Named<MapItem>("MapItem " + std::to_string(i)); };
    // Piece values count from 0, so a highest piece of 3 means 4 presidents revealed and one of 4
    // means 5. The third nation has no record in the store: it is locked, and its line names the
    // nation before it.
    const struct {
        int index;
        bool current, lock;
        std::string revealed;
    } expected[] = {
        {0, true, false, "4/" + std::to_string(home->sprites.size()) + " Presidents Revealed"},
        {1, false, false, "5/" + std::to_string(away->sprites.size()) + " Presidents Revealed"},
        {2, false, true, "Finish " + away->name + " to unlock"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        MapItem* item = entry(e.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(TextOf(item->name), themes.Themes()[static_cast<size_t>(e.index)]->name);
        EXPECT_EQ(TextOf(item->info), e.revealed);
        EXPECT_EQ(item->current->gameObject()->activeSelf(), e.current);
        EXPECT_EQ(item->lockIcon->gameObject()->activeSelf(), e.lock);
        EXPECT_FLOAT_EQ(item->name->color().a, e.lock ? 0.5f : 1.0f);
    }

    // A locked nation ignores the tap.
    ASSERT_TRUE(Tap(Nth(kMapItem, 2)));
    // The map still being open and the index still 0 together show that the tap neither travelled
    // nor closed anything.
    EXPECT_NE(Top<WorldMapPopup>(), nullptr);
    EXPECT_EQ(ThemeResource::Instance()->CurrentThemeIndex(), 0);

    // A played one: the curtain, its saved board, and the logo of its area.
    const auto travel = [&](const std::string& item, int to, int timeLevel) {
        // Only a tenth of a second after the tap, so that the loop below is already watching while
        // the curtain closes.
        ASSERT_TRUE(Tap(item, 0.1));
        // The curtain closes over the screen, the nation changes behind it, and the
        // announcement opens once the curtain has drawn back, not hidden behind it.
        TransferEffect* curtain = TransferEffect::Instance();
        ASSERT_NE(curtain, nullptr);
        bool covered = false;
        // Steps frame by frame until the announcement is on top, giving up after 600. `covered`
        // stays true once the curtain has been seen, because by the time the popup opens the
        // curtain must be gone again and could no longer be observed.
        for (int i = 0; i < 600 && !Top<NewAreaPopup>(); ++i) {
            session_->Step();
            covered = covered || curtain->left->gameObject()->activeInHierarchy();
        }
        ASSERT_NE(Top<NewAreaPopup>(), nullptr) << "no new-area popup";
        EXPECT_TRUE(covered);
        EXPECT_FALSE(curtain->left->gameObject()->activeInHierarchy());
        EXPECT_FALSE(curtain->right->gameObject()->activeInHierarchy());
        session_->StepSeconds(1);
        // Looked up again after the extra second, so the checks use the popup that is open now and
        // not one found before those frames ran.
        auto* area = Top<NewAreaPopup>();
        ASSERT_NE(area, nullptr) << "no new-area popup";
        const auto& theme = themes.Themes()[static_cast<size_t>(to)];
        EXPECT_EQ(ThemeResource::Instance()->CurrentThemeIndex(), to);
        // `Find` and not `Top`: the map must be gone altogether, not merely lie under the
        // announcement.
        EXPECT_EQ(Find<WorldMapPopup>(), nullptr);
        ASSERT_NE(Live(), nullptr);
        EXPECT_EQ(Live()->timeLevel, timeLevel);
        // The HUD shows the level of the nation now played, not of the one left.
        auto* levelLabel = Named<engine::ui::Text>("LevelText");
        ASSERT_NE(levelLabel, nullptr);
        EXPECT_EQ(levelLabel->text(), "LEVEL " + std::to_string(Live()->level + 1));
        // The expected logo follows from the highest piece on the loaded board: for the away
        // record that is 4, so it is the logo of the area holding level 4.
        EXPECT_EQ(SpriteName(area->logo.get()), theme->GetBackgroundData(Live()->ValueMax())->logo);
        ASSERT_TRUE(Tap(kContinueButton));
        // No frame may stay open, since the next journey starts by tapping the map button on the
        // HUD.
        EXPECT_EQ(OpenFrames(), 0u);
    };
    // The away record is the one with time level 5 and a piece of value 4 in cell 4.
    travel(Nth(kMapItem, 1), 1, 5);
    EXPECT_EQ(Live()->board->data[4]->Value(), 4);

    ASSERT_TRUE(Tap(kMapButton));
    // Going back must bring the home record as it was left, with time level 2 and a 3 in cell 0,
    // which shows that the journey out did not overwrite it.
    travel(Nth(kMapItem, 0), 0, 2);
    EXPECT_EQ(Live()->board->data[0]->Value(), 3);

    // The current nation: its board is loaded again and the map closes, with no announcement.
    ASSERT_TRUE(Tap(kMapButton));
    ASSERT_TRUE(Tap(Nth(kMapItem, 0), 1.0));
    EXPECT_EQ(OpenFrames(), 0u);
    EXPECT_EQ(Live()->timeLevel, 2);
    Stop();
    // Read from the store after the run: the away nation keeps its own record although the game
    // ended in another one.
    EXPECT_EQ(StoredRecordOf(away->dataName)->timeLevel, 5);
}

TEST_F(GameTest, TheAlbumShowsPlayedNationsReachedAndLockedCardsNewBadgesAndTheInfoLine) {
    const ThemeResource& themes = Themes();
    const auto& home = themes.Themes()[0];
    const auto& other = themes.Themes()[1];
    WithStore([&] {
        PlayedBefore();
        // The highest pieces decide which cards are reached: 2 at home, so cards 0 to 2, and 4 in
        // the other nation, so its first five.
        IPlayerPrefs::Set(home->dataName, RecordWith({{0, 2}, {1, 1}}));
        IPlayerPrefs::Set(other->dataName, RecordWith({{3, 4}}));
        Settings::SetNewPresident(true);
        // Cards of the current nation up to index 1 count as seen, so the badge starts at card 2.
        Settings::SetIndexNewPresident(1);
    });
    Start();
    session_->StepSeconds(0.3);
    auto* hud = Find<GamePlayUI>();
    EXPECT_TRUE(hud->newPresident->activeSelf());
    ASSERT_TRUE(Tap(kAlbumButton, 3.0)); // time for the scroll to the newest card
    auto* album = Top<PresidentsPopup>();
    ASSERT_NE(album, nullptr);
    // Opening the album is enough to clear the HUD's badge and the stored flag; the badges on the
    // cards stay until it is closed.
    EXPECT_FALSE(hud->newPresident->activeSelf());
    EXPECT_FALSE(Settings::NewPresident());

    // A heading and a section per played nation, in the map's order.
    std::vector<std::string> headings;
    // Headings and sections are siblings under one parent. A child with a `PresidentsView` is a
    // section and is passed over; what is left with a text in it is a heading, collected in child
    // order.
    for (engine::Transform* child : album->parent->children())
        if (!child->gameObject()->GetComponent<PresidentsView>())
            if (auto* label = child->gameObject()->GetComponentInChildren<engine::ui::Text>(true))
                headings.push_back(label->text());
    EXPECT_EQ(headings, (std::vector<std::string>{home->name + " Empire", other->name + " Empire"}));

    // Cards are numbered straight through the sections, so card k of the second nation is
    // `homeCards + k`. If home had 20 presidents, the other nation's piece of value 4 would be
    // card 24.
    const int homeCards = static_cast<int>(home->sprites.size());
    const int allCards = homeCards + static_cast<int>(other->sprites.size());
    auto card = [](int n) { return Named<PresidentItem>("PresidentItem " + std::to_string(n)); };
    EXPECT_NE(card(allCards - 1), nullptr);
    EXPECT_EQ(card(allCards), nullptr) << "one card per level of each played nation";
    const struct {
        int card;
        bool reached, badge;
    } cards[] = {
        {0, true, false},             // seen when the album was last closed
        {2, true, true},              // reached since
        {3, false, true},             // above the board's highest
        {homeCards + 4, true, false}, // another nation's cards are never new
        {homeCards + 5, false, false},
    };
    for (const auto& c : cards) {
        SCOPED_TRACE(c.card);
        PresidentItem* item = card(c.card);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->main->activeSelf(), c.reached);
        EXPECT_EQ(item->bg->sprite(), c.reached ? item->bgActive : item->bgLock);
        // The badge depends on the index alone: with 1 as the last one seen, card 0 has none,
        // while 2 and 3 both have it, even though 3 is still locked. `activeSelf` reads the icon's
        // own switch, whatever its parents show.
        EXPECT_EQ(item->newPresidentIcon->activeSelf(), c.badge);
    }
    // The album has scrolled to the newest president of its last section.
    EXPECT_TRUE(OnScreen(card(homeCards + 4)));

    // A locked card does nothing; a reached one opens its info over the album.
    ASSERT_TRUE(Tap("PresidentItem " + std::to_string(homeCards + 5)));
    EXPECT_EQ(Top<PresidentsPopup>(), album);
    // Card `homeCards + 2` maps back to index 2 of the other nation, and the description counts
    // from one, hence "3rd".
    ASSERT_TRUE(Tap("PresidentItem " + std::to_string(homeCards + 2)));
    auto* info = Top<PresidentInfoPopup>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(TextOf(info->name), other->sprites[2]->name);
    EXPECT_EQ(TextOf(info->des), other->name + "'s 3rd president");
    EXPECT_EQ(TextOf(info->year), other->sprites[2]->info);
    EXPECT_EQ(SpriteName(info->icon.get()), other->sprites[2]->icon);
    EXPECT_TRUE(album->gameObject()->activeInHierarchy()) << "the album stays visible underneath";
    ASSERT_TRUE(Tap(kOkButton));
    EXPECT_EQ(Top<PresidentsPopup>(), album);

    // Closing the album: the current nation's cards up to its highest piece are seen.
    ASSERT_TRUE(Tap(kCloseButton));
    EXPECT_EQ(OpenFrames(), 0u);
    // Moved from 1 to 2, the highest piece on the home board. The other nation's 4 does not count,
    // as the index belongs to the current nation.
    EXPECT_EQ(Settings::IndexNewPresident(), 2);
    Stop();
}

TEST_F(GameTest, TheSoundSwitchesStayAsSetAcrossARestart) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(0.3);
    ASSERT_TRUE(Tap(kSettingsButton));
    ASSERT_NE(Top<SettingsPopup>(), nullptr);
    ASSERT_TRUE(Tap(kSoundButton)); // the music
    ASSERT_TRUE(Tap(kMusicButton)); // the effects
    EXPECT_TRUE(SoundController::Instance()->music->mute());
    EXPECT_TRUE(SoundController::Instance()->sfx->mute());
    ASSERT_TRUE(Tap(kCloseButton));
    Stop();

    // A new session has only the store to go by, so sources that are muted here prove that both
    // switches were saved.
    Start();
    session_->StepSeconds(0.3);
    EXPECT_TRUE(SoundController::Instance()->music->mute());
    EXPECT_TRUE(SoundController::Instance()->sfx->mute());
    ASSERT_TRUE(Tap(kSettingsButton));
    // Reads the child named "State" of a settings button. The popup must be open, as the button is
    // looked up by name; a missing label gives a marker text that fails the comparison.
    auto state = [](const char* button) {
        engine::Transform* label = engine::GameObject::Find(button)->transform()->Find("State");
        return label ? TextOf(engine::Ref<engine::ui::Text>(
                           label->gameObject()->GetComponent<engine::ui::Text>()))
                     : std::string("<no State label>");
    };
    EXPECT_EQ(state(kSoundButton), "OFF");
    EXPECT_EQ(state(kMusicButton), "OFF");
    // Back on: only the music.
    ASSERT_TRUE(Tap(kSoundButton));
    EXPECT_FALSE(SoundController::Instance()->music->mute());
    EXPECT_TRUE(SoundController::Instance()->sfx->mute());
    Stop();

    // With the session stopped, the store is opened directly to see what was saved: the music back
    // on, the effects still off.
    IPlayerPrefs::Open(dir_);
    EXPECT_TRUE(SoundController::SoundEnable());
    EXPECT_FALSE(SoundController::SfxEnable());
    IPlayerPrefs::Close();
}

TEST_F(GameTest, EverySixthLevelAsksForARatingUntilThePlayerRates) {
    std::vector<std::string> opened;
    // Collects the addresses instead of opening them. The handler refers to the local `opened`, so
    // it has to be removed before the test returns.
    engine::Browser::SetHandler([&](const std::string& url) { opened.push_back(url); });
    // A merge that rises to level 6, unrated: the rating prompt comes with the level-up popup.
    GameData seed = RecordWith({{0, 0}, {1, 0}, {5, 5}});
    // One point short of the next level, so the single merge tips it over. The piece of value 5
    // keeps the merge of two zeros from producing a new highest president, whose popup would join
    // the two expected.
    seed.level = 5;
    seed.currentExp = static_cast<int>(Logic::ExpMax(5)) - 1;
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::DeleteKey(Settings::RATED);
        IPlayerPrefs::Set(firstTheme_, seed);
    });
    Start(ParseScript("0.3 drag 0 1\n"));
    // Stops before the drag at 0.3 seconds, to see the game at level 5 with nothing open; the 1.8
    // seconds that follow cover the merge and the popups.
    session_->StepSeconds(0.2);
    EXPECT_EQ(OpenFrames(), 0u) << "level 5 asks for nothing";
    session_->StepSeconds(1.8);
    EXPECT_EQ(Live()->level, 6);
    EXPECT_THAT(FrameNames(), ::testing::UnorderedElementsAre("LevelUpPopup", "RateMePopup"));
    Stop();

    // At level 6 every start asks again while the prompt is only closed.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Start();
        session_->StepSeconds(0.5);
        ASSERT_NE(Top<RateMePopup>(), nullptr);
        // The first start closes the prompt and the second rates. That the second start shows it
        // at all proves that closing does not count as an answer.
        if (start == 0) {
            ASSERT_TRUE(Tap(kCloseButton));
            EXPECT_EQ(OpenFrames(), 0u);
        } else {
            ASSERT_TRUE(Tap(kRateButton));
            EXPECT_EQ(OpenFrames(), 0u);
        }
        Stop();
    }
    // Exactly one address: showing or closing the prompt opens nothing, only the rate button does.
    EXPECT_EQ(opened, std::vector<std::string>{Settings::RateAddress()});
    Start();
    session_->StepSeconds(0.5);
    EXPECT_EQ(OpenFrames(), 0u) << "rated: never asked again";
    EXPECT_TRUE(Settings::Rated());
    Stop();
    engine::Browser::ResetHandler();
}

TEST_F(GameTest, TheDailyRewardOfTodayPaysItsCoinsOnceAndMissedDaysStayShut) {
    // The calendar began two days ago: the third reward is today's.
    const DateTime firstDay = DailyRewards::Now() - std::chrono::hours(49);
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, RecordWith({})); // nothing earns while the reward is paid
        IPlayerPrefs::SetString(DailyRewards::FIRST_DAY, FormatRoundTrip(firstDay));
    });
    Start();
    session_->StepSeconds(0.3);
    ASSERT_TRUE(Tap(kCalendarButton));
    ASSERT_NE(Top<DailyRewardPopup>(), nullptr);
    auto* today = Named<DailyRewardItem>(Nth(kDailyRewardItem, 2));
    auto* missed = Named<DailyRewardItem>(Nth(kDailyRewardItem, 0));
    ASSERT_NE(today, nullptr);
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(today->image->color(), today->TodayColor());
    EXPECT_EQ(missed->image->color(), engine::Color(1, 1, 1, 1));
    // The test needs a reward paid in coins; the cast gives null for another kind, and the check
    // below then ends the test before the amount is read.
    const auto* reward = dynamic_cast<const CoinDailyReward*>(today->Reward().get());
    ASSERT_NE(reward, nullptr);
    const double coins = reward->coin;

    ASSERT_TRUE(Tap(Nth(kDailyRewardItem, 0)));
    // The balance starts at 0 and nothing earns, so exact comparisons work: still 0 after the
    // missed day, then precisely the reward after today's.
    EXPECT_EQ(Live()->Coin().Value(), 0.0);
    ASSERT_TRUE(Tap(Nth(kDailyRewardItem, 2)));
    EXPECT_EQ(Live()->Coin().Value(), coins);
    EXPECT_EQ(TextOf(Find<CoinView>()->text), SecuredDouble(coins).FormattedString());
    // Once claimed, the item loses today's colour and looks like the others.
    EXPECT_EQ(today->image->color(), engine::Color(1, 1, 1, 1));
    ASSERT_TRUE(Tap(Nth(kDailyRewardItem, 2)));
    EXPECT_EQ(Live()->Coin().Value(), coins) << "claimed once";
    ASSERT_TRUE(Tap(kCloseButton));
    EXPECT_EQ(OpenFrames(), 0u);
    Stop();

    EXPECT_EQ(StoredRecord()->Coin().Value(), coins);
    IPlayerPrefs::Open(dir_);
    // Each claim is stored under its own index. The default of 0 means the missed day reads as
    // unclaimed whether or not its key was ever written.
    EXPECT_EQ(IPlayerPrefs::GetInt("DAILY_REWARD2", 0), 1);
    EXPECT_EQ(IPlayerPrefs::GetInt("DAILY_REWARD0", 0), 0);
    IPlayerPrefs::Close();
}
