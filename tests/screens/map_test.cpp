#include <gmock/gmock.h>

#include <string>

#include "content/templates/MapTemplates.h"
#include "content/templates/UiKit.h"
#include "foundation/EventDispatcher.h"
#include "map_fixture.h"
#include "screens/MapItem.h"
#include "screens/NewAreaPopup.h"
#include "screens/TutorialPopup.h"
#include "screens/WorldMapPopup.h"

using namespace content::taps;

namespace maptest {
namespace {

class MapTest : public ScreenFlowTest {
  protected:
    // The lookup walks active objects, so this gives null unless a map is showing. Fetch an entry
    // again after the map reopens, as that builds new ones.
    MapItem* Entry(int i) { return Get<MapItem>("MapItem " + std::to_string(i)); }
    static float Alpha(const engine::Ref<engine::ui::Image>& image) { return image->color().a; }
};

float ScaleOf(const engine::Transform* t) {
    return t->localScale().x;
}

// The first start: consent aside, the map opens over the tutorial and the
// player gets in by the current theme; the demonstration then plays, and a
// second start goes straight to the board.
TEST_F(MapTest, FirstStartGoesFromTheMapToTheBoardAndTheDemonstration) {
    Launch();
    EXPECT_TRUE(Settings::FirstPlay());
    EXPECT_EQ(Board(), nullptr);
    ASSERT_EQ(StackSize(), 2u);
    auto* tutorial = dynamic_cast<TutorialPopup*>(stack->GetFrames()[0].get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    ASSERT_NE(Top<WorldMapPopup>(), nullptr);

    // A fresh install: only the first theme is open, and nothing is revealed.
    const auto& themes = ThemeResource::Require().Themes();
    ASSERT_GE(themes.size(), 3u);
    for (size_t i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE(i);
        MapItem* entry = Entry(static_cast<int>(i));
        ASSERT_NE(entry, nullptr);
        const bool first = i == 0;
        EXPECT_EQ(entry->current->gameObject()->activeSelf(), first);
        EXPECT_EQ(entry->lockIcon->gameObject()->activeSelf(), !first);
        EXPECT_FLOAT_EQ(Alpha(entry->avatar), first ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(entry->name->color().a, first ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(entry->info->color().a, first ? 1.0f : 0.5f);
        EXPECT_EQ(entry->name->text(), themes[i]->name);
        EXPECT_EQ(entry->info->text(),
                  first ? "0/" + std::to_string(themes[i]->sprites.size()) + " Presidents Revealed"
                        : "Finish " + themes[i - 1]->name + " to unlock");
    }
    // Nothing to go back to yet: the map asks for a nation and has no close button.
    EXPECT_TRUE(Top<WorldMapPopup>()->firstStartLine->activeSelf());
    EXPECT_EQ(TextOf("FirstStartLine"), "Choose a nation to begin");
    EXPECT_FALSE(Top<WorldMapPopup>()->closeButton->activeSelf());

    Tap(Nth(kMapItem, 1)); // locked
    EXPECT_EQ(Board(), nullptr);
    EXPECT_EQ(StackSize(), 2u);
    EXPECT_EQ(ThemeResource::Require().CurrentThemeIndex(), 0);

    Tap(Nth(kMapItem, 0));
    ASSERT_NE(Board(), nullptr);
    EXPECT_NE(Stored(0), nullptr);
    // The map closes; the tutorial comes back and starts with every piece hidden.
    Frames(static_cast<int>(MonoFrame::CloseTime / kFrame) + 2);
    ASSERT_EQ(StackSize(), 1u);
    EXPECT_EQ(Top<TutorialPopup>(), tutorial);
    EXPECT_TRUE(tutorial->gameObject()->activeSelf());
    for (engine::Transform* piece :
         {tutorial->s1->transform(), tutorial->s11->transform(), tutorial->s12->transform(),
          tutorial->s2->transform(), tutorial->s21->transform(), tutorial->s22->transform()})
        EXPECT_EQ(ScaleOf(piece), 0.0f) << piece->gameObject()->name();
    EXPECT_FALSE(tutorial->ok->activeSelf());

    Run(4.8f);
    EXPECT_FALSE(tutorial->ok->activeSelf());
    EXPECT_FALSE(tutorial->tutorial->activeSelf());
    EXPECT_TRUE(tutorial->caption->activeSelf()) << "one line says what the demonstration shows";
    EXPECT_EQ(TextOf("Caption"), "Drag two equal presidents together to merge them");
    Run(0.3f);
    EXPECT_TRUE(tutorial->ok->activeSelf());
    EXPECT_TRUE(tutorial->tutorial->activeSelf());
    EXPECT_FALSE(tutorial->caption->activeSelf());
    // By then the second pair has merged into the last piece.
    EXPECT_NEAR(ScaleOf(tutorial->s22->transform()), 1.0f, 0.05f);
    EXPECT_EQ(ScaleOf(tutorial->s12->transform()), 0.0f);

    Tap(kCloseButton);
    Run(0.3f);
    EXPECT_EQ(StackSize(), 0u);

    Restart();
    EXPECT_EQ(StackSize(), 0u);
    EXPECT_NE(Board(), nullptr);
}

TEST_F(MapTest, TheMapClosedWithoutABoardComesBack) {
    Launch();
    auto* first = Top<WorldMapPopup>();
    ASSERT_NE(first, nullptr);
    first->OnCloseButtonClicked(); // its close button is hidden; any other way of closing it
    Run(0.3f);
    ASSERT_EQ(StackSize(), 2u);
    auto* again = Top<WorldMapPopup>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_FALSE(dynamic_cast<MonoFrame*>(stack->GetFrames()[0].get())
                     ->gameObject()
                     ->activeSelf()); // the tutorial waits underneath
    Tap(Nth(kMapItem, 0));
    Run(0.3f);
    EXPECT_NE(Board(), nullptr);
    EXPECT_NE(Top<TutorialPopup>(), nullptr);

    // With a board behind it the map simply closes.
    Run(5.2f); // the demonstration, then its close button
    Tap(kCloseButton);
    Run(0.3f);
    Open<WorldMapPopup>();
    EXPECT_FALSE(Top<WorldMapPopup>()->firstStartLine->activeSelf());
    EXPECT_TRUE(Top<WorldMapPopup>()->closeButton->activeSelf());
    Tap(kCloseButton);
    Run(0.3f);
    EXPECT_EQ(StackSize(), 0u);
}

TEST_F(MapTest, TravellingToAnotherThemeAndBackResumesEachSavedBoard) {
    Settings::SetFirstPlay(true);
    Seed(0, {{0, 4}, {1, 2}}, 1234);
    Seed(1, {{5, 2}}, 50);
    Launch();
    ASSERT_NE(Board(), nullptr);
    Open<WorldMapPopup>();
    const auto& themes = ThemeResource::Require().Themes();
    const std::string levels0 = std::to_string(themes[0]->sprites.size());
    const std::string levels1 = std::to_string(themes[1]->sprites.size());
    EXPECT_EQ(Entry(0)->info->text(), "5/" + levels0 + " Presidents Revealed");
    EXPECT_EQ(Entry(1)->info->text(), "3/" + levels1 + " Presidents Revealed");
    EXPECT_FALSE(Entry(1)->lockIcon->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(Entry(1)->avatar), 1.0f);
    EXPECT_FALSE(Entry(1)->current->gameObject()->activeSelf());
    EXPECT_TRUE(Entry(2)->lockIcon->gameObject()->activeSelf());

    int newAreas = 0;
    const auto id = EventDispatcher::ListenerId::Tagged(this, 1);
    EventDispatcher::Instance().AddListener(EventKey::NEW_AREA, id,
                                            EventDispatcher::PlainCallback([&newAreas] { ++newAreas; }));
    Tap(Nth(kMapItem, 1));
    EXPECT_EQ(newAreas, 1);
    EXPECT_EQ(ThemeResource::Require().CurrentThemeIndex(), 1);
    ASSERT_NE(Running(), nullptr);
    EXPECT_EQ(Running()->ValueMax(), 2);
    EXPECT_NE(Top<NewAreaPopup>(), nullptr); // the new area is announced
    Run(0.3f);
    stack->DismissAllFrames();
    Frames(1);

    Open<WorldMapPopup>();
    EXPECT_TRUE(Entry(1)->current->gameObject()->activeSelf());
    Tap(Nth(kMapItem, 0));
    EXPECT_EQ(newAreas, 2);
    EXPECT_EQ(ThemeResource::Require().CurrentThemeIndex(), 0);
    ASSERT_NE(Running(), nullptr);
    EXPECT_EQ(Running()->ValueMax(), 4);
    EXPECT_GE(Running()->Coin().Value(), 1234.0);
    Run(0.3f);
    stack->DismissAllFrames();
    Frames(1);

    // The current theme's entry restarts its board from what is saved, which
    // is the running board as it stood.
    Running()->SetCoin(SecuredDouble(999999));
    SubGame* before = Board();
    Open<WorldMapPopup>();
    Tap(Nth(kMapItem, 0));
    EXPECT_EQ(newAreas, 2);
    EXPECT_NE(Board(), before);
    EXPECT_DOUBLE_EQ(Running()->Coin().Value(), 999999.0);
    Run(0.3f);
    EXPECT_EQ(StackSize(), 0u);
    EventDispatcher::Instance().RemoveListener(EventKey::NEW_AREA, id);
}

} // namespace
} // namespace maptest
