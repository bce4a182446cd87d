#pragma once
#include <string>

#include "platform/core/Object.h"
#include "ui/TabMonoView.h"

class TabManager;

// One tab of a tab bar: an identifier and the content it shows while open. A
// tab is itself a content view, so a tab bar can sit inside another tab.
// Tabs derive through engine::Copyable<MyTab, Tab>.
class Tab : public engine::Copyable<Tab, TabMonoView> {
  public:
    // Compared by exact string equality.
    std::string id;
    engine::Ref<TabMonoView> tabView;

    // Activates the content's object, then lets the content show itself.
    void Show() override;
    // Lets the content dismiss itself, then deactivates its object.
    void Dismiss() override;
    // Deactivates the content's object without telling the content.
    void OnHide() override;

    virtual void SetUp(TabManager* tabManager);
    // Bound to the tab's button: opens this tab.
    virtual void OnClick();

    TabManager* Manager() const { return tabManager.get(); }

  private:
    engine::Ref<TabManager> tabManager;
};
