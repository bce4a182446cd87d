/*
 * Wraps each theme as a std::any holding a std::shared_ptr<Theme>, the exact type
 * MapItem::UpdateUI casts back.
 */
#include "screens/MapView.h"

#include <memory>

#include "model/Theme.h"
#include "model/ThemeResource.h"

std::optional<std::vector<std::any>> MapView::GetData() {
    std::vector<std::any> data;
    for (const std::shared_ptr<Theme>& theme : ThemeResource::Require().Themes())
        data.emplace_back(theme);
    return data;
}
