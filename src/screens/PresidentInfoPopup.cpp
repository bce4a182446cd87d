/*
 * Fills the popup from a theme and one of its records, deriving the president's ordinal from the
 * record's place in the theme's list. Nothing changes when either argument is null.
 */
#include "screens/PresidentInfoPopup.h"

#include <algorithm>

#include "board/BoardAssets.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

std::string PresidentInfoPopup::AddOrdinal(int num) {
    if (num <= 0) return std::to_string(num);
    const char* suffix = "th";
    // The last two digits are tested first because 11 to 13 break the last-digit rule: 112 leaves
    // 12 and keeps "th", while 22 falls through to its last digit 2 and gets "nd".
    switch (num % 100) {
    case 11:
    case 12:
    case 13:
        break;
    default:
        switch (num % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(num) + suffix;
}

void PresidentInfoPopup::Set(const std::shared_ptr<::Theme>& theme,
                             const std::shared_ptr<::SquareExpression>& record) {
    if (!theme || !record) return;
    const auto& levels = theme->sprites;
    const auto it = std::find(levels.begin(), levels.end(), record);
    // Matched by pointer, so an equal copy of a record is not found. Index 2 becomes "3rd"; a
    // record outside the theme gives -1 and so a plain "0".
    const int position = it == levels.end() ? -1 : static_cast<int>(it - levels.begin());

    if (name) name->SetText(record->name);
    if (des) des->SetText(theme->name + "'s " + AddOrdinal(position + 1) + " president");
    if (year) year->SetText(record->info);
    if (icon) {
        icon->SetSprite(BoardAssets::Sprite(record->icon));
        icon->SetNativeSize();
    }
}
