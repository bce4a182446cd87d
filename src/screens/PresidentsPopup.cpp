/*
 * Fills the presidents album and brings its newest card into view. Start walks the themes once,
 * making a heading and a PresidentsView for each theme with a saved record, and leaves the latest
 * view built in presidentsView. That view then supplies both the record and the cards from which
 * the scroll target is picked. ScrollTo does the actual scrolling later, as a routine.
 */
#include "screens/PresidentsPopup.h"

#include <string>

#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/PresidentItem.h"
#include "screens/PresidentsView.h"
#include "screens/RunningGame.h"
#include "screens/UIExtensions.h"

namespace {
// The trailing space sets off the number, so the first card is named "PresidentItem 0".
const std::string CardName = "PresidentItem ";
}

PresidentsView* PresidentsPopup::LastView() const {
    return presidentsView.get();
}

void PresidentsPopup::Start() {
    const auto themes = ThemeResource::Instance();
    if (!themes) {
        engine::Log::Error("PresidentsPopup: ThemeResource not found");
        return;
    }
    if (!title || !listPrefab) {
        engine::Log::Error("PresidentsPopup: no heading or section template");
        return;
    }

    // The play scripts tap cards by their place in the whole album.
    int cardNumber = 0;
    for (const auto& theme : themes->Themes()) {
        // Never played: no section.
        if (!theme || !theme->GameData()) continue;

        engine::GameObject* heading = engine::Instantiate(title.get(), parent.get());
        if (auto* label = heading->GetComponentInChildren<engine::ui::Text>(true))
            label->SetText(theme->name + " Empire");
        heading->SetActive(true);

        engine::GameObject* list = engine::Instantiate(listPrefab.get(), parent.get());
        auto* view = list->GetComponent<PresidentsView>();
        if (!view) {
            engine::Log::Error("PresidentsPopup: the section template has no PresidentsView");
            engine::Destroy(list);
            continue;
        }
        // Each section overwrites this, so after the loop it holds the last one built. A template
        // copy without a view leaves the previous section here.
        presidentsView = view;
        view->theme = theme;
        view->Generate();
        // Numbering runs on across sections: with 12 cards in the first, the second starts at 12.
        // An empty reference uses up no number.
        for (const engine::Ref<PresidentItem>& item : view->Items())
            if (item) item->gameObject()->SetName(CardName + std::to_string(cardNumber++));
        list->SetActive(true);
    }

    PresidentsView* last = presidentsView.get();
    if (!last || !last->theme) return;
    const auto saved = last->theme->GameData();
    if (!saved) return;
    const int newest = saved->ValueMax();
    for (const engine::Ref<PresidentItem>& item : last->Items()) {
        // Cards are matched by their IndexNum, not by their position in the list. If none matches,
        // no scroll is started.
        if (!item || item->IndexNum() != newest) continue;
        StartRoutine(ScrollTo(engine::Ref<engine::ui::RectTransform>(
            dynamic_cast<engine::ui::RectTransform*>(item->transform()))));
        break;
    }
}

engine::Routine PresidentsPopup::ScrollTo(engine::Ref<engine::ui::RectTransform> rectTransform) {
    co_await engine::Seconds{ScrollDelay};
    // Either object may have gone during the wait, so both are tested after it, not before.
    if (!rectTransform || !scrollRect) co_return;
    co_await UIExtensions::ScrollToCenterSmooth(scrollRect.get(), rectTransform.get(), ScrollSpeed);
}

void PresidentsPopup::OnCloseButtonClicked() {
    MonoFrame::OnCloseButtonClicked();
    // Cards of the current theme up to the board's highest level are no longer new.
    if (const auto running = screens::RunningGameData()) Settings::SetIndexNewPresident(running->ValueMax());
}
