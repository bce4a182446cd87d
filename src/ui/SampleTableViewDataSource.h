#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "ui/AbstractTableViewDataSource.h"

class TableViewCell;

// A data source made of data alone: per section an optional header template,
// a row template, a number of rows and a spacing. Lengths are the templates'
// sizes along the table's axis; each cell's first label says where it is.
class SampleTableViewDataSource
    : public engine::Copyable<SampleTableViewDataSource, AbstractTableViewDataSource> {
  public:
    struct SectionData {
        engine::Ref<TableViewCell> header; // null: no header
        engine::Ref<TableViewCell> cell;
        int numberOfRows = 0;
        float spacing = 0;
    };
    std::vector<SectionData> data;

    int GetNumberOfSections(TableView* tableView) override;
    int GetNumberOfRows(TableView* tableView, int section) override;
    float GetHeaderHeight(TableView* tableView, int section) override;
    float GetRowHeight(TableView* tableView, int section, int row) override;
    float GetRowSpacing(TableView* tableView, int section) override;
    TableViewCell* GetSectionHeader(TableView* tableView, int section) override;
    TableViewCell* GetCell(TableView* tableView, int section, int row) override;

  private:
    const SectionData* At(int section) const;
    static float Length(TableView* tableView, TableViewCell* cellTemplate);
    static TableViewCell* Take(TableView* tableView, TableViewCell* cellTemplate, const std::string& label);
};
