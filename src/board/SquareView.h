#pragma once
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"

namespace engine {
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class TextMesh;
class Transform;
struct TrackEntry;
} // namespace engine
class Square;
class SquareExpression;
class Theme;

// Draws one board cell: its tile, and for a cell holding a piece the piece's
// animated model and its name plate. Redraws whenever the bound cell's level
// or state changes. Made from the cell template, one per cell.
class SquareView : public engine::Copyable<SquareView> {
  public:
    SquareView() = default;
    // A copy is unbound: it draws nothing until Set.
    SquareView(const SquareView&) = default;
    ~SquareView() override;

    // Editor fields.
    engine::Ref<engine::TextMesh> name;
    // Its parent is the plate that pops on merge.
    engine::Ref<engine::TextMesh> index;
    engine::Color normalBackgroundColor = engine::Color::white();
    engine::Color pressBackgroundColor = engine::Color::white();
    // What the floating income label fades to.
    engine::Color hide = engine::Color::clear();
    engine::Ref<engine::Transform> mainParent;
    engine::Ref<engine::SpriteRenderer> background;
    engine::Ref<engine::SpriteRenderer> infoBg;
    engine::Ref<engine::GameObject> info;
    // Template of the floating income label; a TextMesh on its root.
    engine::Ref<engine::GameObject> bonus;
    // The plate's room for the name (local units of the label): the name
    // wraps between words over the width, on at most two lines, and is scaled
    // down to fit the box; a width of 0 leaves the name as it is.
    float nameWidth = 0.0f;
    float nameHeight = 0.0f;
    // The widest the income label may be (local units of the cell), so that a
    // row of long amounts does not run together; 0 for any width.
    float bonusWidth = 0.0f;

    engine::GameObject* MainModel() const;
    const std::shared_ptr<::Square>& Square() const { return square; }
    const std::shared_ptr<::SquareExpression>& SquareExpression() const { return squareExpression; }

    // Binds to the cell (redrawing on every change of it) and draws it.
    void Set(std::shared_ptr<::Square> cell);
    void UpdateRender();
    // Hides the piece model; it keeps animating.
    void SetPress();
    // Shows the piece model again, unless the cell is Disable.
    void Reset();
    // A finger holds the piece (its plate hides) or lets it go (the plate
    // shows again while the cell still shows its piece).
    void SetLifted(bool lifted);
    void SetBackgroundPress();
    void ResetBackground();
    // The number plate pops.
    void DoMerge();
    // The floating "+amount" label of one income tick.
    void GenBonus();

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Detach();
    void RemoveModel();
    void SetModelRenderers(bool enabled);
    void PlayIdle();
    void OnIdleComplete(engine::TrackEntry& entry);
    void FitName(const std::string& text);

    // The cell shown and its model: a copy is given its own by Set.
    engine::Transient<engine::Ref<engine::GameObject>> main;
    engine::Transient<std::shared_ptr<::Square>> square;
    engine::Transient<std::shared_ptr<::Theme>> theme;
    engine::Transient<std::shared_ptr<::SquareExpression>> squareExpression;
    engine::Transient<engine::Ref<engine::SkeletonAnimation>> animation;
};
