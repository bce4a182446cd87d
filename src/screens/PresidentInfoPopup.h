#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "ui/MonoFrame.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class SquareExpression;
class Theme;

// A president of the album up close: name, place in the theme's line
// ("<theme>'s 3rd president"), descriptive line and portrait. Filled after it
// is shown.
class PresidentInfoPopup : public engine::Copyable<PresidentInfoPopup, MonoFrame> {
  public:
    PresidentInfoPopup() = default;
    PresidentInfoPopup(const PresidentInfoPopup&) = default;

    engine::Ref<engine::ui::Text> name;
    // The line with the president's place in the theme.
    engine::Ref<engine::ui::Text> des;
    // The descriptive line.
    engine::Ref<engine::ui::Text> year;
    engine::Ref<engine::ui::Image> icon;

    void Set(const std::shared_ptr<::Theme>& theme, const std::shared_ptr<::SquareExpression>& record);

  private:
    // "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st", ...; no suffix for 0 and below.
    static std::string AddOrdinal(int num);
};
