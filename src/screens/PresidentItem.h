#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
class RectTransform;
class ScrollRect;
class Text;
} // namespace ui
} // namespace engine
class GameData;
class PresidentsView;
class SquareExpression;
class Theme;

// One card of the album: a piece level of a theme, showing its president once
// the level has been reached on that theme's saved board, locked otherwise,
// and marked as new until the album is closed after reaching it. A card holds
// its portrait only while it lies in (or next to) the album's visible window,
// so the album's pictures stay those of a screenful however far the player got.
class PresidentItem : public engine::Copyable<PresidentItem> {
  public:
    PresidentItem() = default;
    PresidentItem(const PresidentItem&) = default;

    // The card's content; shown only for a reached level.
    engine::Ref<engine::GameObject> main;
    // The badge marking the card as new.
    engine::Ref<engine::GameObject> newPresidentIcon;
    engine::Ref<engine::ui::Image> avatar;
    engine::Ref<engine::ui::Image> bg;
    std::shared_ptr<engine::Sprite> bgLock;
    std::shared_ptr<engine::Sprite> bgActive;
    engine::Ref<engine::ui::Text> name;
    // The descriptive line.
    engine::Ref<engine::ui::Text> info;
    // The piece number: the level plus 1.
    engine::Ref<engine::ui::Text> index;

    // Shows `record`, a piece level of the view's theme.
    void UpdateUI(PresidentsView* view, std::shared_ptr<::SquareExpression> record);
    // A reached card opens the president's info over the album; a locked one does nothing.
    void OnClick();

    // The saved record of the card's theme, parsed anew; null when the theme was never played.
    std::shared_ptr<::GameData> GameData() const;
    // The card's piece level: its record's position in its theme; -1 when the theme does not hold it.
    int IndexNum() const;

  protected:
    void LateUpdate() override;

  private:
    // The highest level reached on the theme's saved board; -1 when nothing is saved.
    int ReachedMax() const;
    // Whether the card lies within a card's height of the visible window of the list
    // scrolling it (always, outside one).
    bool NearView();

    // The portrait of a reached card; empty for a locked one, which shows none.
    engine::Transient<std::string> portrait_;
    // The list scrolling the card and the card's rectangle, found at the first test.
    engine::Transient<engine::Ref<engine::ui::ScrollRect>> scroll_;
    engine::Transient<engine::Ref<engine::ui::RectTransform>> rect_;
    engine::Transient<bool> scrollLooked_;
    // The last test: the view's rectangle and the card's place then, and its answer.
    engine::Transient<bool> tested_;
    engine::Transient<glm::vec4, 0> testedView_;
    engine::Transient<glm::vec3, 0> testedAt_;
    engine::Transient<bool, true> near_;

    engine::Transient<std::shared_ptr<::SquareExpression>> squareExpression;
    engine::Transient<std::shared_ptr<::Theme>> theme;
};
