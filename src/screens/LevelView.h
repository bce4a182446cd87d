#pragma once
#include <any>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
class GameData;
class SquareView;

// The second level display: the stored level number, an experience bar that
// moves when the stars of a merge arrive, the star trail that flies from the
// merged piece to the level, and the rating prompt on every sixth level.
class LevelView : public engine::Copyable<LevelView> {
  public:
    static constexpr float FlightTime = 1.0f;

    LevelView() = default;
    LevelView(const LevelView&) = default;

    // The player level as stored (no plus 1).
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Image> process;
    // The star trail: a template whose root carries a particle system.
    engine::Ref<engine::GameObject> effectPrefab;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnExpChanged();
    void OnLevelChanged();
    void OnStartGame();
    void OnMerge(const std::any& data);
    engine::Routine IEDestroy(engine::Ref<engine::GameObject> e, float t);
    engine::Routine StartRoutineBody();
    std::shared_ptr<::GameData> GameData() const;
    const std::vector<engine::Ref<::SquareView>>* SquareViews() const;
};
