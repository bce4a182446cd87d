/*
 * Checks how TabManager opens, dismisses and remembers tabs, and how a tab's button colour and
 * content follow. The fixture builds an inactive bar whose tabs each own a Journal page, and the
 * pages append their calls to one shared log. Tests adjust the tabs if needed, switch the bar on,
 * and then press a tab or open one by id. Many clear the log after activation, so that it holds
 * just the calls under test in their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/ShopTab.h"
#include "ui/Tab.h"
#include "ui/TabManager.h"

namespace {

// A content view that writes down what it is asked to do.
class Journal : public engine::Copyable<Journal, TabMonoView> {
  public:
    // While null, calls go unrecorded. Add points it at the fixture's log, so calls from different
    // pages keep their relative order.
    std::vector<std::string>* log = nullptr;
    // The overrides record the call and leave the page's active flag alone, so a change seen
    // through Shown does not come from the Journal.
    void Show() override { Note("show"); }
    void Dismiss() override { Note("dismiss"); }
    void OnHide() override { Note("hide"); }

  private:
    void Note(const char* what) {
        // The page object is named after its tab's id, which gives entries such as "a:show".
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
};

const engine::Color Active = engine::Color(1, 0.8f, 0.2f);
const engine::Color Disabled = engine::Color(0.5f, 0.5f, 0.5f);

// A bar of shop tabs "a", "b", "c" with their contents, built inactive.
class TabsTest : public UiTest {
  protected:
    TabsTest() {
        bar = engine::GameObject::CreateWith<engine::ui::RectTransform>("Bar");
        // Off until a test is ready, because activation opens a tab and the list has to be
        // complete by then.
        bar->SetActive(false);
        manager = bar->AddComponent<TabManager>();
        for (const char* id : {"a", "b", "c"})
            Add(id);
    }
    // Appends to the manager's list, tabs and views together, so one index means the same tab in
    // each. The button is a child of the bar but the page is not, so switching the bar off does
    // not reach the page through the hierarchy.
    ShopTab* Add(const std::string& id) {
        auto* button =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("Tab " + id, bar->transform());
        auto* tab = button->AddComponent<ShopTab>();
        tab->id = id;
        tab->tabButton = button->AddComponent<engine::ui::Image>();
        tab->activeColor = Active;
        tab->disableColor = Disabled;
        auto* page = engine::GameObject::CreateWith<engine::ui::RectTransform>(id);
        auto* view = page->AddComponent<Journal>();
        view->log = &log;
        tab->tabView = view;
        manager->tabs.emplace_back(tab);
        tabs.push_back(tab);
        views.push_back(view);
        return tab;
    }
    // Reads each page's own flag in the order the tabs were added.
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (Journal* v : views)
            out.push_back(v->gameObject()->activeSelf());
        return out;
    }

    engine::GameObject* bar = nullptr;
    TabManager* manager = nullptr;
    std::vector<ShopTab*> tabs;
    std::vector<Journal*> views;
    std::vector<std::string> log;
};

TEST_F(TabsTest, ActivationHidesEveryContentAndOpensTheFirstTab) {
    bar->SetActive(true);
    EXPECT_EQ(manager->CurrentTab(), tabs[0]);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(log.back(), "a:show") << "hidden without a call, then shown";
    EXPECT_EQ(tabs[0]->tabButton->color(), Active);
    EXPECT_EQ(tabs[0]->Manager(), manager);
}

TEST_F(TabsTest, PressingATabSwitchesContentAndColours) {
    bar->SetActive(true);
    log.clear();
    tabs[2]->OnClick();
    // The old content is dismissed before the new one is shown, and "b" gets no call because it
    // was not open.
    EXPECT_EQ(log, (std::vector<std::string>{"a:dismiss", "c:show"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(tabs[0]->tabButton->color(), Disabled);
    EXPECT_EQ(tabs[2]->tabButton->color(), Active);
}

TEST_F(TabsTest, OpeningAnUnknownIdLeavesNoTabOpen) {
    bar->SetActive(true);
    // The open tab is dismissed even though the id matches nothing, which leaves the current tab
    // null. The next OpenTab has to cope with that.
    manager->OpenTab("nope");
    EXPECT_EQ(manager->CurrentTab(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    manager->OpenTab("b");
    EXPECT_EQ(manager->CurrentTab(), tabs[1]) << "nothing left to dismiss first";
}

TEST_F(TabsTest, TheEarlierOfTwoTabsWithOneIdIsOpened) {
    ShopTab* twin = Add("b");
    bar->SetActive(true);
    // The second pass opens "b" while it is already open, and must still find the tab at index 1
    // and not move on to the twin.
    for (int i = 0; i < 2; ++i) {
        manager->OpenTab("b");
        EXPECT_EQ(manager->CurrentTab(), tabs[1]);
        EXPECT_NE(manager->CurrentTab(), twin);
    }
}

TEST_F(TabsTest, ReopeningTheOpenTabDismissesAndShowsItAgain) {
    bar->SetActive(true);
    log.clear();
    // Opening the current tab is not skipped. The dismissal comes first, so the tab ends with the
    // active colour and its page on.
    manager->OpenTab("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:dismiss", "a:show"}));
    EXPECT_EQ(tabs[0]->tabButton->color(), Active);
    EXPECT_TRUE(views[0]->gameObject()->activeSelf());
}

TEST_F(TabsTest, TheOpenTabSurvivesTheBarBeingSwitchedOff) {
    bar->SetActive(true);
    manager->OpenTab("c");
    bar->SetActive(false);
    // Cleared after switching off, so the log holds what the second activation does. That
    // activation returns to "c" and not to the first tab.
    log.clear();
    bar->SetActive(true);
    EXPECT_EQ(manager->CurrentTab(), tabs[2]);
    // Every content is hidden (without a call into it), then the open tab is dismissed and shown again.
    EXPECT_EQ(log, (std::vector<std::string>{"c:dismiss", "c:show"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabsTest, ATabCanBeTheContentOfAnotherTab) {
    // The outer bar's only tab shows the inner bar's tab "c".
    auto* outer = engine::GameObject::CreateWith<engine::ui::RectTransform>("Outer");
    outer->SetActive(false);
    auto* outerManager = outer->AddComponent<TabManager>();
    auto* outerTab = engine::GameObject::Create("Outer tab", outer->transform())->AddComponent<Tab>();
    outerTab->id = "outer";
    // The tab "c" is now listed in the inner bar and is also the content of the outer tab. Showing
    // it as content must in turn show its own page.
    outerTab->tabView = tabs[2];
    outerManager->tabs.emplace_back(outerTab);
    bar->SetActive(true);
    outer->SetActive(true);
    EXPECT_TRUE(tabs[2]->gameObject()->activeSelf());
    EXPECT_TRUE(views[2]->gameObject()->activeSelf()) << "the inner tab showed its own content";
    // An unknown id dismisses the outer tab, which switches off the object of tab "c" itself.
    outerManager->OpenTab("none");
    EXPECT_FALSE(tabs[2]->gameObject()->activeSelf());
}

TEST_F(TabsTest, AnEmptyBarDoesNothing) {
    // The pages still exist, but the manager reaches them through its list, so an empty list
    // leaves them without a call.
    manager->tabs.clear();
    bar->SetActive(true);
    EXPECT_EQ(manager->CurrentTab(), nullptr);
    EXPECT_TRUE(log.empty());
}

} // namespace
