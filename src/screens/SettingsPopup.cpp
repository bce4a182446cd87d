#include "screens/SettingsPopup.h"

#include "screens/StatisticsPopup.h"
#include "ui/StackUI.h"

void SettingsPopup::OpenStatistics() {
    if (StackUI* stack = StackUI::Instance()) stack->Show<StatisticsPopup>({}, false, true);
}
