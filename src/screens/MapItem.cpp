/*
 * Draws one theme's entry on the map and turns a tap into a restart of the current theme or a
 * journey to another one. UpdateUI stores the theme and derives the marker, picture, texts, lock
 * and fading from it; OnClick acts on that stored theme, so UpdateUI has to come first. A journey
 * closes the map, changes the theme inside a transition and announces the area at its end.
 */
#include "screens/MapItem.h"

#include <fmt/format.h>

#include "foundation/EventDispatcher.h"
#include "foundation/EventKey.h"
#include "foundation/GameManager.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/Transitions.h"
#include "screens/WorldMapPopup.h"
#include "ui/StackUI.h"
#include "ui/View.h"

#if __has_include("screens/NewAreaPopup.h")
#include "screens/NewAreaPopup.h"
#define MAP_HAS_NEW_AREA_POPUP 1
#endif

namespace {

// Replaces the alpha alone and keeps the graphic's colour; a graphic that is not set is skipped.
template <class G> void SetAlpha(G* graphic, float alpha) {
    if (graphic) graphic->SetColor(graphic->color().WithAlpha(alpha));
}

bool IsCurrent(const Theme* theme) {
    return theme && ThemeResource::Require().CurrentTheme().get() == theme;
}

void StartGame() {
    if (GameManager* manager = GameManager::Instance()) manager->StartGame();
}

} // namespace

std::string MapItem::RevealedText(const Theme& theme) {
    const int levels = static_cast<int>(theme.sprites.size());
    // ValueMax counts from 0, hence the plus 1: a highest value of 4 among 20 sprites reads "5/20
    // Presidents Revealed". A theme without saved data reads "0/20".
    if (std::shared_ptr<GameData> saved = theme.GameData())
        return fmt::format("{0}/{1}{2}", saved->ValueMax() + 1, levels, RevealedSuffix);
    return fmt::format("0/{0}{1}", levels, RevealedSuffix);
}

std::string MapItem::LockedText(const Theme& theme) {
    const ThemeResource& themes = ThemeResource::Require();
    const int index = theme.Index();
    // The first theme has no predecessor to name, so it falls back to the revealed count. An index
    // of 2 names the theme at 1.
    if (index <= 0 || index > themes.ThemeCount()) return RevealedText(theme);
    return fmt::format("Finish {0} to unlock", themes[index - 1]->name);
}

void MapItem::UpdateUI(View* v, const std::any& data) {
    Item::UpdateUI(v, data);
    // The theme behind the pointer must exist, as it is dereferenced below without a check.
    theme = std::any_cast<std::shared_ptr<Theme>>(data);
    // The play scripts and tests find the entries by these names.
    gameObject()->SetName(fmt::format("MapItem {0}", index));

    if (current) current->gameObject()->SetActive(IsCurrent(theme.get()));
    if (avatar) {
        // The content registers every theme picture as a sprite under its id.
        if (auto sprite = engine::Resources::LoadAsset<engine::Sprite>(theme->icon))
            avatar->SetSprite(sprite);
    }
    if (name) name->SetText(theme->name);
    const bool unlocked = theme->Unlocked();
    if (info) info->SetText(unlocked ? RevealedText(*theme) : LockedText(*theme));

    if (lockIcon) lockIcon->gameObject()->SetActive(!unlocked);
    const float alpha = unlocked ? 1.0f : LockedAlpha;
    SetAlpha(avatar.get(), alpha);
    SetAlpha(name.get(), alpha);
    SetAlpha(info.get(), alpha);
}

void MapItem::OnClick() {
    if (!theme) {
        engine::Log::Error(
            fmt::format("The map entry {0} was tapped before it was given its theme", gameObject()->name()));
        return;
    }
    WorldMapPopup* popup = GetComponentInParent<WorldMapPopup>();

    if (IsCurrent(theme.get())) {
        // A restart needs the surrounding map popup, while a journey below also runs without one.
        if (!popup) return;
        StartGame();
        popup->CloseForEntry();
        return;
    }
    if (!theme->Unlocked()) return;

    if (popup) popup->CloseForEntry();
    screens::RunTransition(
        [target = theme] {
            EventDispatcher::Instance().Dispatch(EventKey::NEW_AREA);
            // The theme is opened before the game starts, so StartGame runs after the switch.
            ThemeResource::Require().OpenTheme(target->Index());
            StartGame();
        },
        // The announcement opens once the curtain has drawn back, not behind it.
        [] {
#ifdef MAP_HAS_NEW_AREA_POPUP
            if (StackUI* stack = StackUI::Instance()) stack->Show<NewAreaPopup>(std::any{}, false, true);
#endif
        });
}
