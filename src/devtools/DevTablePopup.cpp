/*
 * Shows two recycling lists in a popup and reports how many cell objects they hold. OnEnable hides
 * the lists and a routine brings them back after the opening time, Update recounts the cells and
 * rewrites the status only when a count has changed, and the picker's scroll event reaches
 * OnPicked, which scales the cells and names the front one.
 */
#include "devtools/DevTablePopup.h"

#include <fmt/format.h>

#include "platform/ui/ScrollRect.h"

int DevTablePopup::CellObjects(const TableView* tableView) {
    if (!tableView || !tableView->ScrollRect() || !tableView->ScrollRect()->content()) return 0;
    int n = 0;
    for (engine::Transform* child : tableView->ScrollRect()->content()->children())
        if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<TableViewCell>()) ++n;
    return n;
}

void DevTablePopup::Awake() {
    if (FixCellView* p = picker.get()) p->OnScroll.AddListener(this, &DevTablePopup::OnPicked);
}

void DevTablePopup::OnEnable() {
    MonoFrame::OnEnable();
    // While the panel scales in from nothing the lists could not measure their viewports.
    if (engine::GameObject* go = lists.get()) {
        go->SetActive(false);
        StartRoutine(OpenLists());
    }
}

engine::Routine DevTablePopup::OpenLists() {
    // Waits in real time, so a stopped game clock cannot keep the lists hidden.
    co_await engine::RealSeconds{OpenTime + 0.05};
    if (engine::GameObject* go = lists.get()) go->SetActive(true);
}

void DevTablePopup::Update() {
    TableView* t = table.get();
    const int cells = CellObjects(t);
    const int pickerCells = CellObjects(picker ? picker->GetComponent<TableView>() : nullptr);
    // Both cached counts start at -1, so the first pass writes the line even for 0 cells.
    if (!status || (cells == shownCells_ && pickerCells == shownPickerCells_)) return;
    shownCells_ = cells;
    shownPickerCells_ = pickerCells;
    int rows = 0;
    if (t && t->Layout())
        for (const auto& section : t->Layout()->sections())
            rows += section.RowCount();
    status->SetText(fmt::format("{0} rows in {1} cell objects, {2} in the picker", rows, cells, pickerCells));
}

void DevTablePopup::OnPicked(const FixCellView::Cells& cells) {
    // Index 0 is the picked cell; the others go back to 1, which shrinks the one picked before.
    for (size_t i = 0; i < cells.size(); ++i)
        if (engine::Transform* t = cells[i].get()) t->SetLocalScale(glm::vec3(i == 0 ? PickedScale : 1.0f));
    if (picked && !cells.empty() && cells.front()) picked->SetText(cells.front()->gameObject()->name());
}
