#pragma once
#include <any>
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "ui/Item.h"
#include "ui/View.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class Theme;

// One theme on the world map: its picture and name, how many of its
// presidents have been revealed, a marker on the current theme and a lock on
// themes not yet played. A tap starts the current theme again or travels to
// another unlocked one.
class MapItem : public engine::Copyable<MapItem, Item> {
  public:
    static constexpr float LockedAlpha = 0.5f;
    static inline const std::string RevealedSuffix = " Presidents Revealed";

    engine::Ref<engine::ui::Image> current;
    engine::Ref<engine::ui::Image> avatar;
    engine::Ref<engine::ui::Image> lockIcon;
    engine::Ref<engine::ui::Text> name;
    engine::Ref<engine::ui::Text> info;

    // `data` is the entry's theme (a std::shared_ptr<Theme>); anything else throws std::bad_any_cast.
    void UpdateUI(View* view, const std::any& data) override;
    // Bound to the entry's tap.
    void OnClick();

    const std::shared_ptr<Theme>& GetTheme() const { return theme; }
    // "<revealed>/<levels> Presidents Revealed" for a theme.
    static std::string RevealedText(const Theme& theme);
    // What a locked theme's card says instead: how to unlock it.
    static std::string LockedText(const Theme& theme);

  private:
    std::shared_ptr<Theme> theme;
};
