/*
 * Wires a scripted data source to a TableView inside a ScrollRect, so that tests can check which
 * cells stand in the viewport at a given scroll offset. Build must run first, because the other
 * helpers dereference the pointers it sets. After that a test moves the content with ScrollTo and
 * reads the result through Visible or LiveCells. In between, the table asks ListSource for sizes
 * and cells, and ListSource asks the table for a reusable cell before it makes a new one.
 */
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/ScrollRect.h"
#include "platform/ui/ui_test_util.h"
#include "ui/AbstractTableViewDataSource.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace tabletest {

// A data source described by a list of sections; it counts the cell objects it makes.
class ListSource : public engine::Copyable<ListSource, AbstractTableViewDataSource> {
  public:
    struct Section {
        int rows = 10;
        float header = 50;
        float row = 100;
        float spacing = 10;
        bool headerCell = true; // false: the header's space is reserved but no cell is given
    };
    // Indexed without a bounds check, so the section numbers passed to the getters must be below
    // its size.
    std::vector<Section> sections;
    // Read at each request for a cell. A change here leaves cells made earlier with their old
    // identifier.
    std::string rowId = "row";
    std::string headerId = "header";
    // Grows only when Take gets no reusable cell, so an unchanged value across a scroll means that
    // parked cells were used again.
    int made = 0;

    int GetNumberOfSections(TableView*) override { return static_cast<int>(sections.size()); }
    int GetNumberOfRows(TableView*, int s) override { return sections[static_cast<size_t>(s)].rows; }
    float GetHeaderHeight(TableView*, int s) override { return sections[static_cast<size_t>(s)].header; }
    float GetRowHeight(TableView*, int s, int) override { return sections[static_cast<size_t>(s)].row; }
    float GetRowSpacing(TableView*, int s) override { return sections[static_cast<size_t>(s)].spacing; }
    TableViewCell* GetSectionHeader(TableView* t, int s) override {
        const Section& sec = sections[static_cast<size_t>(s)];
        if (!sec.headerCell || sec.header <= 0) return nullptr;
        return Take(t, headerId, sec.header);
    }
    TableViewCell* GetCell(TableView* t, int s, int) override {
        return Take(t, rowId, sections[static_cast<size_t>(s)].row);
    }

  private:
    TableViewCell* Take(TableView* t, const std::string& id, float length) {
        // A reused cell is returned before the sizing below, so Take leaves it at whatever length
        // it already has.
        if (TableViewCell* c = t->GetReusableCell(id)) return c;
        ++made;
        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("cell");
        auto* rt = static_cast<engine::ui::RectTransform*>(go->transform());
        const bool vertical = t->direction == TableView::Direction::Verical;
        rt->SetSizeDelta(vertical ? glm::vec2(200, length) : glm::vec2(length, 200));
        auto* cell = go->AddComponent<TableViewCell>();
        cell->reuseIdentifier = id;
        return cell;
    }
};

// Row -1 stands for the section's header, so {0, -1} comes just before {0, 0}.
struct Pos {
    int section, row;
    bool operator==(const Pos&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "(" << p.section << ", " << p.row << ")";
}

// A 600 × 300 viewport with its top-left corner at (100, 1500) on a canvas at
// scale 1, over a content anchored to its top (vertical) or left edge.
class TableFixture : public uitest::UiFixture {
  protected:
    void Build(std::vector<ListSource::Section> sections,
               TableView::Direction dir = TableView::Direction::Verical, glm::vec2 viewSize = {600, 300}) {
        const bool vertical = dir == TableView::Direction::Verical;
        view = uitest::MakeRect("view", root, {0, 0}, {0, 0}, {0, 1}, {100, 1500}, viewSize);
        // Kept inactive while the parts are added, so that the table already has its direction and
        // data source when it is activated.
        view->gameObject()->SetActive(false);
        content = vertical ? uitest::MakeRect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0})
                           : uitest::MakeRect("content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
        scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetHorizontal(!vertical);
        scroll->SetVertical(vertical);
        scroll->SetMovementType(engine::ui::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        source = view->gameObject()->AddComponent<ListSource>();
        source->sections = std::move(sections);
        table = view->gameObject()->AddComponent<TableView>();
        table->direction = dir;
        table->datasource = source;
        view->gameObject()->SetActive(true);
        Step();
    }
    // Moves the content so that `offset` sits at the viewport's start edge, then lets a frame run.
    void ScrollTo(float offset) {
        const bool vertical = table->direction == TableView::Direction::Verical;
        // Content moves up to scroll down but left to scroll right, hence the opposite signs:
        // offset 110 gives (0, 110) or (-110, 0).
        content->SetAnchoredPosition(vertical ? glm::vec2(0, offset) : glm::vec2(-offset, 0));
        Step();
    }
    std::vector<Pos> Visible() const {
        std::vector<Pos> out;
        for (const auto& c : table->VisibleCells())
            out.push_back({c->Section(), c->Row()});
        return out;
    }
    // Cell objects under the content, parked ones included (and not yet destroyed).
    int LiveCells() const {
        int n = 0;
        for (engine::Transform* t : content->children())
            if (t->gameObject()->activeSelf() && t->gameObject()->GetComponent<TableViewCell>()) ++n;
        return n;
    }

    // Replaced by each call to Build, which does not destroy the view of the call before.
    engine::ui::RectTransform* view = nullptr;
    engine::ui::RectTransform* content = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    ListSource* source = nullptr;
    TableView* table = nullptr;
};

// Each section is 50 + 10 × (100 + 10) = 1150 long with the defaults, so the table is 3450 long.
inline std::vector<ListSource::Section> ThreeByTen() {
    return {{}, {}, {}};
}

} // namespace tabletest
