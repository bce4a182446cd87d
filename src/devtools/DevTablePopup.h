#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"
#include "ui/FixCellView.h"
#include "ui/MonoFrame.h"
#include "ui/TableView.h"

// A developer screen that runs the recycling list for real: a long list of
// sections with headers, and a snapping picker strip under it. Its status
// line shows how few cell objects the lists really hold.
class DevTablePopup : public engine::Copyable<DevTablePopup, MonoFrame> {
  public:
    // Switched on once the panel has scaled in: the lists lay out at their real size.
    engine::Ref<engine::GameObject> lists;
    engine::Ref<TableView> table;
    engine::Ref<FixCellView> picker;
    engine::Ref<engine::ui::Text> status;
    engine::Ref<engine::ui::Text> picked;

    // How much the picked cell grows.
    static constexpr float PickedScale = 1.15f;

    // Cell objects under a table's content, parked ones included.
    static int CellObjects(const TableView* tableView);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    engine::Routine OpenLists();
    void OnPicked(const FixCellView::Cells& cells);

    int shownCells_ = -1;
    int shownPickerCells_ = -1;
};
