/*
 * Puts the badge of the current theme's area on the logo at start; if the theme, area or picture
 * is missing, the logo stays as it was.
 */
#include "screens/NewAreaPopup.h"

#include "board/BoardAssets.h"
#include "model/BackgroundData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

void NewAreaPopup::Start() {
    const auto themes = ThemeResource::Instance();
    // The count is checked first so that CurrentTheme is not asked of an empty registry.
    if (!themes || themes->ThemeCount() == 0 || !logo) return;
    const auto area = themes->CurrentTheme()->BackgroundData();
    if (!area) return;
    if (auto sprite = BoardAssets::Sprite(area->logo)) {
        logo->SetSprite(std::move(sprite));
        logo->SetNativeSize();
    }
}
