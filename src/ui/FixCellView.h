#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Event.h"
#include "platform/ui/ScrollRect.h"
#include "ui/TableView.h"

// Turns the TableView on its object into a snapping picker: when a drag is
// let go the content glides until the cell nearest the centre point sits on
// it, and every frame the visible cells are reported nearest first.
class FixCellView : public engine::Copyable<FixCellView> {
  public:
    using Cells = std::vector<engine::Ref<engine::Transform>>;

    // Every frame with the visible cells, nearest the centre point first.
    engine::Event<const Cells&> OnScroll;
    // The point cells snap to; the view's own transform when not set.
    engine::Ref<engine::Transform> pointCenter;
    float speedFix = 10.0f;

    // Distance (x and y) between a cell's centre and the centre point.
    float GetDistanceToPointCenter(engine::Transform* cell) const;
    // Sorts the visible cells by distance and reports them.
    void OnScrolled();
    // Moves `target` towards `position` by (frame time × speed) of the
    // remaining way each frame, until it is within 0.1 of it.
    engine::Routine SmoothMove(engine::Ref<engine::Transform> target, glm::vec3 position, float speed);

    const Cells& CellViews() const { return cellViews; }
    // Half the length of the first row, in the content's units.
    float RowSize() const { return rowSize; }
    bool Gliding() const { return static_cast<bool>(glide); }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    engine::Routine Reload();
    glm::vec3 CellCenter(engine::Transform* cell) const;
    glm::vec3 Target() const;
    void StartGlide();

    engine::Ref<TableView> tableView;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    Cells cellViews;
    float rowSize = 0;
    engine::RoutineHandle glide;
};
