#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Tab;

// A tab bar: at most one of its tabs is open. Each time its object becomes
// active every content is hidden and the tab that was open before (or the
// first one) opens again.
class TabManager : public engine::Copyable<TabManager> {
  public:
    std::vector<engine::Ref<Tab>> tabs;

    // Dismisses the open tab, then shows the first tab whose id is `id`; with
    // no such tab none is open afterwards.
    void OpenTab(const std::string& id);

    Tab* CurrentTab() const { return currentTab.get(); }

  protected:
    void OnEnable() override;

  private:
    engine::Ref<Tab> currentTab;
};
