/*
 * Brings the table cell nearest a centre point to rest on that point. OnScrolled rebuilds
 * cellViews, nearest first, and hands the list to the OnScroll listeners; Target turns its first
 * entry into a position for the content, and SmoothMove glides the content there. Releasing the
 * pointer starts a glide and pressing it stops one. Awake finds the table and scroll view that the
 * other steps work on.
 */
#include "ui/FixCellView.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace {
// A missing table counts as vertical.
bool Vertical(const TableView* table) {
    return !table || table->direction == TableView::Direction::Verical;
}
} // namespace

void FixCellView::Awake() {
    tableView = GetComponent<TableView>();
    scrollRect = GetComponent<engine::ui::ScrollRect>();
    if (!pointCenter) pointCenter = transform();
}

void FixCellView::Start() {
    if (engine::ui::ScrollRect* sr = scrollRect.get()) {
        // The content follows the finger only, past its ends too; the glide does the rest.
        sr->SetMovementType(engine::ui::ScrollRect::MovementType::Unrestricted);
        sr->SetInertia(false);
    }
    rowSize = 0;
    TableView* table = tableView.get();
    AbstractTableViewDataSource* ds = table ? table->datasource.get() : nullptr;
    // The first row stands for all: a height of 100 gives 50, and centring is exact for rows of
    // that length. Without rows the value stays 0, and the cells' start edge is centred instead.
    if (ds && ds->GetNumberOfSections(table) > 0 && ds->GetNumberOfRows(table, 0) > 0)
        rowSize = 0.5f * ds->GetRowHeight(table, 0, 0);
}

void FixCellView::OnEnable() {
    StartRoutine(Reload());
}

engine::Routine FixCellView::Reload() {
    co_await engine::Seconds{0.1};
    // The list must be filled before the glide, which takes its target from the first entry.
    OnScrolled();
    if (!cellViews.empty()) StartGlide();
}

void FixCellView::Update() {
    // A running glide would pull the content against the finger. Clearing the handle keeps it from
    // being stopped twice.
    if (engine::Input::GetMouseButtonDown(0) && glide.valid()) {
        StopRoutine(glide);
        glide = {};
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        if (cellViews.empty()) return;
        // The order of cells is the one from the last OnScrolled, but Target reads their positions
        // afresh.
        StartGlide();
    }
    OnScrolled();
}

glm::vec3 FixCellView::CellCenter(engine::Transform* cell) const {
    // Cells sit on their start edge. The half row is in the content's units:
    // scaled to world units, so the centre is right at any canvas scale.
    glm::vec3 p = cell->position();
    // A half row of 50 under a parent scaled to 0.5 moves the centre by 25 world units.
    const glm::vec3 scale = cell->parent() ? cell->parent()->lossyScale() : glm::vec3(1.0f);
    if (Vertical(tableView.get()))
        p.y -= rowSize * scale.y;
    else
        p.x += rowSize * scale.x;
    return p;
}

float FixCellView::GetDistanceToPointCenter(engine::Transform* cell) const {
    const engine::Transform* centre = pointCenter.get();
    if (!cell || !centre) return 0.0f;
    const glm::vec3 a = CellCenter(cell);
    const glm::vec3 b = centre->position();
    return glm::distance(glm::vec2(a.x, a.y), glm::vec2(b.x, b.y));
}

void FixCellView::OnScrolled() {
    // Cleared before the table is checked, so no old cells remain when it is gone.
    cellViews.clear();
    TableView* table = tableView.get();
    if (!table) return;
    for (const engine::Ref<TableViewCell>& cell : table->VisibleCells())
        if (cell) cellViews.emplace_back(cell->transform());
    // Distances once per cell rather than once per comparison.
    std::vector<std::pair<float, engine::Ref<engine::Transform>>> keyed;
    keyed.reserve(cellViews.size());
    for (const auto& t : cellViews)
        keyed.emplace_back(GetDistanceToPointCenter(t.get()), t);
    // Stable, so cells at equal distance keep the order VisibleCells gave them. Without a centre
    // point every distance is 0 and that order stands.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        cellViews[i] = keyed[i].second;
    if (!cellViews.empty()) OnScroll.Invoke(cellViews);
}

glm::vec3 FixCellView::Target() const {
    engine::ui::ScrollRect* sr = scrollRect.get();
    engine::Transform* content = sr ? sr->content() : nullptr;
    engine::Transform* nearest = cellViews.empty() ? nullptr : cellViews.front().get();
    const engine::Transform* centre = pointCenter.get();
    if (!content) return {};
    glm::vec3 target = content->position();
    if (!nearest || !centre) return target;
    const glm::vec3 c = CellCenter(nearest);
    const glm::vec3 p = centre->position();
    // Moves the content by the cell's error along the scroll axis only: a cell centre at y = 120
    // and a point at 100 take content at 300 to 280, carrying the cell down by 20.
    if (Vertical(tableView.get()))
        target.y -= c.y - p.y;
    else
        target.x -= c.x - p.x;
    return target;
}

void FixCellView::StartGlide() {
    engine::ui::ScrollRect* sr = scrollRect.get();
    if (!sr || !sr->content()) return;
    // One glide at a time: a new target replaces the old one.
    if (glide.valid()) StopRoutine(glide);
    glide = StartRoutine(SmoothMove(engine::Ref<engine::Transform>(sr->content()), Target(), speedFix));
}

engine::Routine FixCellView::SmoothMove(engine::Ref<engine::Transform> target, glm::vec3 position,
                                        float speed) {
    // Each step covers a share of what is left, so the glide ends within 0.1 units instead of
    // waiting for an exact match. The reference is tested again after every wait, since the
    // content may go away meanwhile.
    while (target && glm::distance(target->position(), position) > 0.1f) {
        // At speed 10, a frame of 0.02 s covers a fifth of the remaining way. A frame of 0.2 s
        // would give 2 and overshoot; the clamp makes it land on the target.
        const float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
        target->SetPosition(glm::mix(target->position(), position, t));
        co_await engine::NextFrame{};
    }
}
