#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "album_fixture.h"
#include "content/templates/AlbumTemplates.h"
#include "content/templates/UiKit.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

using namespace content::taps;

namespace album_test {
namespace {

using board_test::A;
using board_test::Levels;

PresidentItem* Card(PresidentsView* view, int level) {
    return view->Items().at(static_cast<size_t>(level)).get();
}

TEST_F(AlbumTest, OnePlayedThemeShowsReachedCardsAndScrollsToTheNewest) {
    Seed(Levels({{0, A(0)}, {5, A(2)}, {9, A(1)}}));
    Start();
    PresidentsPopup* album = OpenAlbum();
    ASSERT_TRUE(album);

    EXPECT_EQ(Headings(album), std::vector<std::string>{"Alpha Empire"});
    const std::vector<PresidentsView*> sections = Sections(album);
    ASSERT_EQ(sections.size(), 1u);
    PresidentsView* view = sections[0];
    EXPECT_EQ(view->theme, ThemeAt(0));
    ASSERT_EQ(view->Items().size(), 12u);

    const auto& records = ThemeAt(0)->sprites;
    for (int level = 0; level < 12; ++level) {
        PresidentItem* card = Card(view, level);
        SCOPED_TRACE(level);
        const bool reached = level <= 2;
        EXPECT_EQ(card->gameObject()->name(), "PresidentItem " + std::to_string(level));
        EXPECT_TRUE(card->gameObject()->activeSelf());
        EXPECT_EQ(card->IndexNum(), level);
        EXPECT_EQ(card->index->text(), std::to_string(level + 1));
        EXPECT_EQ(card->name->text(), records[level]->name);
        EXPECT_EQ(card->info->text(), records[level]->info);
        // A locked card holds no portrait (its content is hidden).
        if (!reached) {
            EXPECT_EQ(card->avatar->sprite(), nullptr);
        }
        EXPECT_EQ(card->bg->sprite(), reached ? card->bgActive : card->bgLock);
        EXPECT_EQ(card->main->activeSelf(), reached);
    }

    // The list opens at its top; after a short wait the third card is brought to the middle of the view.
    Frames(2);
    EXPECT_FLOAT_EQ(album->scrollRect->verticalNormalizedPosition(), 1.0f);
    for (int level = 0; level <= 2; ++level) {
        const auto& portrait = Card(view, level)->avatar->sprite();
        ASSERT_NE(portrait, nullptr) << level;
        EXPECT_EQ(portrait->name(), records[level]->icon);
    }
    Run(1.0f);
    // Within 0.01 of the range (content 1300 taller than the view).
    EXPECT_LE(std::abs(OffCentre(album, Card(view, 2))),
              0.011f * (HeadingHeight + 12 * CardHeight - ViewHeight));
}

// Only the cards in and next to the view hold their portraits: scrolled away a
// card lets its picture go, scrolled back it shows it again.
TEST_F(AlbumTest, CardsHoldTheirPortraitsOnlyNearTheView) {
    Seed(Levels({{0, A(11)}}));
    Start();
    PresidentsPopup* album = OpenAlbum();
    ASSERT_TRUE(album);
    PresidentsView* view = Sections(album).at(0);
    const auto& records = ThemeAt(0)->sprites;
    auto shown = [&](int level) {
        const auto& portrait = Card(view, level)->avatar->sprite();
        return portrait && portrait->name() == records[level]->icon && Card(view, level)->avatar->enabled();
    };
    const auto scrollTo = [&](float position) {
        album->scrollRect->SetVerticalNormalizedPosition(position);
        Frames(2);
    };
    scrollTo(1.0f);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(11));
    EXPECT_EQ(Card(view, 11)->avatar->sprite(), nullptr);
    scrollTo(0.0f);
    EXPECT_TRUE(shown(11));
    EXPECT_EQ(Card(view, 0)->avatar->sprite(), nullptr);
    scrollTo(1.0f);
    EXPECT_TRUE(shown(0));
}

TEST_F(AlbumTest, ReachedCardsOpenTheirInfoOverTheAlbumLockedOnesNothing) {
    Seed(Levels({{0, A(3)}}));
    Start();
    PresidentsPopup* album = OpenAlbum();
    PresidentsView* view = album->LastView();
    ASSERT_TRUE(view);

    Card(view, 4)->OnClick();
    EXPECT_EQ(stack->Current(), static_cast<IFrame*>(album));
    EXPECT_EQ(stack->GetFrames().size(), 1u);

    Card(view, 1)->OnClick();
    auto* info = dynamic_cast<PresidentInfoPopup*>(stack->Current());
    ASSERT_TRUE(info);
    // The album stays open and visible underneath.
    EXPECT_EQ(stack->GetFrames().size(), 2u);
    EXPECT_TRUE(album->gameObject()->activeSelf());
    const auto& record = ThemeAt(0)->sprites[1];
    EXPECT_EQ(info->name->text(), record->name);
    EXPECT_EQ(info->des->text(), "Alpha's 2nd president");
    EXPECT_EQ(info->year->text(), record->info);
    EXPECT_EQ(info->icon->sprite()->name(), record->icon);

    info->OnCloseButtonClicked();
    Run(0.5f);
    EXPECT_EQ(stack->Current(), static_cast<IFrame*>(album));
    EXPECT_TRUE(album->gameObject()->activeSelf());
}

TEST_F(AlbumTest, WithoutTheInfoTemplateATapLeavesTheAlbumAsItWas) {
    // A template the content cannot build.
    engine::Resources::RegisterTemplateBuilder(FrameTemplatePath<PresidentInfoPopup>(),
                                               []() -> GameObject* { return nullptr; });
    Seed(Levels({{0, A(3)}}));
    Start();
    PresidentsPopup* album = OpenAlbum();

    Card(album->LastView(), 0)->OnClick();
    EXPECT_EQ(stack->GetFrames().size(), 1u);
    EXPECT_EQ(stack->Current(), static_cast<IFrame*>(album));
    EXPECT_TRUE(log.Contains("PresidentInfoPopup/PresidentInfoPopup not found!", engine::LogLevel::Error));
}

TEST_F(AlbumTest, PlayedThemesGetSectionsInOrderAndTheLastOneIsScrolledTo) {
    // Alpha and Beta played, Gamma never; Beta is being played.
    SeedOther(0, Levels({{0, A(5)}}));
    ThemeResource::Require().OpenTheme(1);
    Seed(Levels({{0, A(3)}, {1, A(1)}}));
    Start();
    PresidentsPopup* album = OpenAlbum();

    EXPECT_EQ(Headings(album), (std::vector<std::string>{"Alpha Empire", "Beta Empire"}));
    const std::vector<PresidentsView*> sections = Sections(album);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->theme, ThemeAt(0));
    EXPECT_EQ(sections[1]->theme, ThemeAt(1));
    EXPECT_EQ(album->LastView(), sections[1]);
    ASSERT_EQ(sections[1]->Items().size(), 8u);
    // Cards are numbered through the whole album, for the play scripts.
    EXPECT_EQ(Card(sections[1], 0)->gameObject()->name(), Nth(kPresidentItem, 12));
    // Each section judges its cards by its own theme's record.
    EXPECT_TRUE(Card(sections[0], 5)->main->activeSelf());
    EXPECT_FALSE(Card(sections[1], 5)->main->activeSelf());

    Run(2.0f);
    const float range = 2 * HeadingHeight + 20 * CardHeight - ViewHeight;
    EXPECT_LE(std::abs(OffCentre(album, Card(sections[1], 3))), 0.011f * range);
}

TEST_F(AlbumTest, CardsAboveTheLevelSeenAtTheLastCloseAreNewUntilTheAlbumCloses) {
    // Beta played earlier: a theme that is not the current one shows no new cards.
    SeedOther(1, Levels({{0, A(6)}}));
    Settings::SetIndexNewPresident(2);
    Seed(Levels({{0, A(4)}, {1, A(1)}}));
    Start();
    PresidentsPopup* album = OpenAlbum();
    const std::vector<PresidentsView*> sections = Sections(album);
    ASSERT_EQ(sections.size(), 2u);

    for (int level = 0; level < 12; ++level) {
        GameObject* badge = Card(sections[0], level)->newPresidentIcon.get();
        SCOPED_TRACE(level);
        EXPECT_EQ(badge->activeSelf(), level > 2);
        // This card template keeps the badge inside the reached content.
        EXPECT_EQ(badge->activeInHierarchy(), level == 3 || level == 4);
    }
    for (const auto& card : sections[1]->Items())
        EXPECT_FALSE(card->newPresidentIcon->activeSelf());
    // Opening alone changes nothing stored.
    EXPECT_EQ(Settings::IndexNewPresident(), 2);

    album->OnCloseButtonClicked();
    EXPECT_EQ(Settings::IndexNewPresident(), 4);
    Run(0.5f);
    EXPECT_EQ(stack->Current(), nullptr);

    // Opened again: only the levels beyond the board's highest are marked, and none of them shows.
    album = OpenAlbum();
    for (int level = 0; level < 12; ++level) {
        GameObject* badge = Card(Sections(album)[0], level)->newPresidentIcon.get();
        EXPECT_EQ(badge->activeSelf(), level > 4) << level;
        EXPECT_FALSE(badge->activeInHierarchy()) << level;
    }
}

// The info popup's line for every place in a long line of presidents.
class OrdinalTest : public ::testing::Test {
  protected:
    OrdinalTest() {
        engine::Log::SetQuiet(true);
        theme->name = "Alpha";
        for (int i = 0; i < 120; ++i) {
            auto record = std::make_shared<SquareExpression>();
            record->name = "President " + std::to_string(i + 1);
            theme->sprites.push_back(record);
        }
        GameObject* go = GameObject::CreateWith<RectTransform>("PresidentInfoPopup");
        popup = go->AddComponent<PresidentInfoPopup>();
        popup->des = UiText("Description", go->transform());
    }
    ~OrdinalTest() override { engine::Log::SetQuiet(false); }

    std::string LineOf(const std::shared_ptr<SquareExpression>& record) {
        popup->Set(theme, record);
        return popup->des->text();
    }

    engine::Application app;
    std::shared_ptr<Theme> theme = std::make_shared<Theme>();
    PresidentInfoPopup* popup = nullptr;
};

TEST_F(OrdinalTest, TheLineNamesThePlaceWithItsEnglishSuffix) {
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},     {10, "10th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {14, "14th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},
        {100, "100th"}, {101, "101st"}, {102, "102nd"}, {111, "111th"}, {112, "112th"}, {113, "113th"},
    };
    for (const auto& [place, ordinal] : cases)
        EXPECT_EQ(LineOf(theme->sprites[place - 1]), std::string("Alpha's ") + ordinal + " president")
            << place;

    // A record the theme does not hold has place 0, written without a suffix.
    EXPECT_EQ(LineOf(std::make_shared<SquareExpression>()), "Alpha's 0 president");
}

} // namespace
} // namespace album_test
