#include "screens/PresidentItem.h"

#include <algorithm>
#include <any>
#include <string>

#include <fmt/format.h>

#include "board/BoardAssets.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/PresidentInfoPopup.h"
#include "screens/PresidentsView.h"
#include "ui/StackUI.h"

std::shared_ptr<GameData> PresidentItem::GameData() const {
    return theme ? theme->GameData() : nullptr;
}

// The record is found by pointer identity, so it must be the same object the theme holds.
int PresidentItem::IndexNum() const {
    if (!theme || !squareExpression) return -1;
    const auto& levels = theme->sprites;
    const auto it = std::find(levels.begin(), levels.end(), squareExpression);
    return it == levels.end() ? -1 : static_cast<int>(it - levels.begin());
}

// With nothing saved the result is -1, which lies below level 0 and so keeps even the first card
// locked.
int PresidentItem::ReachedMax() const {
    const auto saved = GameData();
    return saved ? saved->ValueMax() : -1;
}

void PresidentItem::UpdateUI(PresidentsView* view, std::shared_ptr<::SquareExpression> record) {
    squareExpression = std::move(record);
    theme = view ? view->theme : nullptr;
    if (!squareExpression) return;

    const int level = IndexNum();
    if (name) name->SetText(squareExpression->name);
    if (info) info->SetText(squareExpression->info);
    if (index) index->SetText(std::to_string(level + 1));
    // With a saved maximum of 4, levels 0 to 4 are reached and level 5 is locked.
    const bool reached = level <= ReachedMax();
    // Set by LateUpdate once the card is laid out and near the view.
    portrait_ = reached ? squareExpression->icon : std::string();
    if (avatar) {
        // Drops the picture of a previously bound record. LateUpdate acts only when the wanted and
        // held states differ, so an old portrait left here would stay on the card.
        avatar->SetSprite(nullptr);
        avatar->SetEnabled(false);
    }

    if (bg) bg->SetSprite(reached ? bgActive : bgLock);
    if (main) main->SetActive(reached);

    if (newPresidentIcon) {
        // One stored level for every theme, compared with the current theme's levels only.
        const auto themes = ThemeResource::Instance();
        // The count is checked before CurrentTheme is called, and cards of other themes never show
        // the badge.
        const bool current = themes && themes->ThemeCount() > 0 && theme && themes->CurrentTheme() == theme;
        newPresidentIcon->SetActive(current && Settings::IndexNewPresident() < squareExpression->Index());
    }
}

bool PresidentItem::NearView() {
    // The list scrolling the card is looked up once; its view rectangle is shared
    // by all its cards within a frame.
    if (!scrollLooked_) {
        scrollLooked_ = true;
        scroll_ = GetComponentInParent<engine::ui::ScrollRect>();
        rect_ = dynamic_cast<engine::ui::RectTransform*>(transform());
    }
    engine::ui::ScrollRect* scroll = scroll_.get();
    engine::ui::RectTransform* self = rect_.get();
    if (!scroll || !self) return true;
    const glm::vec4 v = scroll->ViewWorldRect();
    // Neither the view nor the card has moved since the last test: the same answer.
    const glm::vec3 at = self->position();
    if (tested_ && v == testedView_ && at == testedAt_) return near_;
    glm::vec3 c[4];
    self->GetWorldCorners(c);
    const float margin = c[2].y - c[0].y;
    tested_ = true;
    testedView_ = v;
    testedAt_ = at;
    near_ = c[2].y >= v.y - margin && c[0].y <= v.w + margin && c[2].x >= v.x - margin && c[0].x <= v.z + margin;
    return near_;
}

void PresidentItem::LateUpdate() {
    if (!avatar) {
        engine::Log::ErrorOnce(GetInstanceID(),
                               fmt::format("The album card {0} has no avatar image: its portrait is never shown",
                                           gameObject()->name()));
        return;
    }
    const bool show = !portrait_->empty() && NearView();
    if (show == (avatar->sprite() != nullptr)) return;
    if (show) {
        avatar->SetSprite(BoardAssets::Sprite(portrait_));
        avatar->SetNativeSize();
    } else {
        // Let go: the picture cache keeps it a while for a scroll back.
        avatar->SetSprite(nullptr);
    }
    avatar->SetEnabled(avatar->sprite() != nullptr);
}

void PresidentItem::OnClick() {
    if (!squareExpression || ReachedMax() < IndexNum()) return;
    StackUI* stack = StackUI::Instance();
    if (!stack) return;
    PresidentInfoPopup* popup = nullptr;
    // Over the album, which stays visible underneath.
    stack->Show<PresidentInfoPopup>(popup, std::any{}, false, false);
    // Show hands the popup back through the pointer, which is filled in only after it is shown and
    // may still be null.
    if (popup) popup->Set(theme, squareExpression);
}
