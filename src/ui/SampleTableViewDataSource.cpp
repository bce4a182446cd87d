/*
 * Answers a table's questions from a list of sections, where a template is both the measure of a
 * row and the source of its cell. The table asks for counts and lengths to lay itself out, then
 * for the cells in view, which come from its pool before a new copy is made. A section index
 * outside the list gives zero or null.
 */
#include "ui/SampleTableViewDataSource.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

// The result points into the data vector, so it is valid only until that vector is changed.
const SampleTableViewDataSource::SectionData* SampleTableViewDataSource::At(int section) const {
    if (section < 0 || section >= static_cast<int>(data.size())) return nullptr;
    return &data[static_cast<size_t>(section)];
}

float SampleTableViewDataSource::Length(TableView* tableView, TableViewCell* cellTemplate) {
    // A missing template measures 0, which the table's layout takes as no header.
    if (!cellTemplate || !cellTemplate->Rect()) return 0.0f;
    const glm::vec2 size = cellTemplate->Rect()->sizeDelta();
    const bool vertical = !tableView || tableView->direction == TableView::Direction::Verical;
    return vertical ? size.y : size.x;
}

TableViewCell* SampleTableViewDataSource::Take(TableView* tableView, TableViewCell* cellTemplate,
                                               const std::string& label) {
    // Callers must have checked the template for null. Templates that share an identifier share
    // pooled cells too.
    TableViewCell* cell = tableView ? tableView->GetReusableCell(cellTemplate->reuseIdentifier) : nullptr;
    if (!cell) cell = engine::Instantiate(cellTemplate);
    // A reused cell still carries its old label, so text and name are set in both cases.
    if (auto* text = cell->GetComponentInChildren<engine::ui::Text>()) text->SetText(label);
    cell->gameObject()->SetName(label);
    return cell;
}

int SampleTableViewDataSource::GetNumberOfSections(TableView* /*tableView*/) {
    return static_cast<int>(data.size());
}

int SampleTableViewDataSource::GetNumberOfRows(TableView* /*tableView*/, int section) {
    const SectionData* d = At(section);
    return d ? d->numberOfRows : 0;
}

float SampleTableViewDataSource::GetRowSpacing(TableView* /*tableView*/, int section) {
    const SectionData* d = At(section);
    return d ? d->spacing : 0.0f;
}

float SampleTableViewDataSource::GetHeaderHeight(TableView* tableView, int section) {
    const SectionData* d = At(section);
    return d ? Length(tableView, d->header.get()) : 0.0f;
}

float SampleTableViewDataSource::GetRowHeight(TableView* tableView, int section, int /*row*/) {
    const SectionData* d = At(section);
    return d ? Length(tableView, d->cell.get()) : 0.0f;
}

TableViewCell* SampleTableViewDataSource::GetSectionHeader(TableView* tableView, int section) {
    const SectionData* d = At(section);
    if (!d || !d->header) return nullptr;
    return Take(tableView, d->header.get(), fmt::format("Header {0}", section));
}

TableViewCell* SampleTableViewDataSource::GetCell(TableView* tableView, int section, int row) {
    const SectionData* d = At(section);
    if (!d || !d->cell) return nullptr;
    return Take(tableView, d->cell.get(), fmt::format("Content {0}:{1}", section, row));
}
