/*
 * Switches tabs so that at most one is current. A click goes through the tab's manager handle to
 * OpenTab, which dismisses the current tab, looks up the id and shows the first match; showing and
 * dismissing turn the view's object on and off. OnEnable hands out the manager first, because a
 * click does nothing without it.
 */
#include "platform/core/GameObject.h"
#include "ui/ShopTab.h"
#include "ui/Tab.h"
#include "ui/TabManager.h"

void Tab::Show() {
    if (TabMonoView* view = tabView.get()) {
        view->gameObject()->SetActive(true);
        view->Show();
    }
}

void Tab::Dismiss() {
    if (TabMonoView* view = tabView.get()) {
        view->Dismiss();
        // Dismiss may have destroyed the view; the handle says so.
        if (TabMonoView* still = tabView.get()) still->gameObject()->SetActive(false);
    }
}

void Tab::OnHide() {
    if (TabMonoView* view = tabView.get()) view->gameObject()->SetActive(false);
}

void Tab::SetUp(TabManager* manager) {
    tabManager = manager;
}

void Tab::OnClick() {
    if (TabManager* manager = tabManager.get()) manager->OpenTab(id);
}

void ShopTab::Show() {
    Tab::Show();
    if (tabButton) tabButton->SetColor(activeColor);
}

void ShopTab::Dismiss() {
    Tab::Dismiss();
    if (tabButton) tabButton->SetColor(disableColor);
}

// An id that matches no tab leaves none open, since the old one is dismissed and forgotten before
// the search.
void TabManager::OpenTab(const std::string& id) {
    if (Tab* open = currentTab.get()) open->Dismiss();
    currentTab = nullptr;
    for (const engine::Ref<Tab>& tab : tabs) {
        if (tab && tab->id == id) {
            currentTab = tab;
            break;
        }
    }
    if (Tab* chosen = currentTab.get()) chosen->Show();
}

void TabManager::OnEnable() {
    if (tabs.empty()) return;
    // Handles are copied: a tab's Show may change the list.
    const std::vector<engine::Ref<Tab>> list = tabs;
    for (const engine::Ref<Tab>& tab : list)
        if (tab) tab->SetUp(this);
    for (const engine::Ref<Tab>& tab : list)
        if (tab) tab->OnHide();
    // The tab that was current is preferred to the first in the list.
    if (Tab* previous = currentTab.get()) {
        OpenTab(previous->id);
        return;
    }
    for (const engine::Ref<Tab>& tab : list) {
        if (tab) {
            OpenTab(tab->id);
            return;
        }
    }
}
