#include "screens/SettingsPopup.h"

#include "platform/core/Scene.h"
#include "screens/PrivacyStatement.h"
#include "screens/StatisticsPopup.h"
#include "ui/StackUI.h"

void SettingsPopup::OpenStatistics() {
    if (StackUI* stack = StackUI::Instance()) stack->Show<StatisticsPopup>({}, false, true);
}

void SettingsPopup::OpenPrivacyPolicy() {
    // The consent's own address, so both lead to the same page.
    if (PrivacyStatement* consent = engine::Scene::Active().FindFirstObjectOfType<PrivacyStatement>(true)) {
        consent->OpenLink();
        return;
    }
    PrivacyStatement().OpenLink();
}
