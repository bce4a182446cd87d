// What a recycling list costs per scroll event, and how many cell objects it
// makes, for tables of 100 to 10,000 rows: 10,000 scroll events of 37 units
// each, back and forth over the whole table, each handled as the scroll
// view's value-changed event. The counters show the cell objects made against
// what the viewport holds; the time per event should not grow with the rows.
#include <algorithm>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"
#include "ui/AbstractTableViewDataSource.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

using engine::GameObject;
using engine::ui::RectTransform;

namespace {

constexpr float kRow = 100.0f;
constexpr float kSpacing = 10.0f;
constexpr float kHeader = 60.0f;
constexpr float kViewport = 1000.0f;
constexpr int kRowsPerSection = 100;

// Sections of 100 rows under a header; counts the cell objects it makes.
class BenchSource : public engine::Copyable<BenchSource, AbstractTableViewDataSource> {
  public:
    int rows = 0;
    int made = 0;

    int GetNumberOfSections(TableView*) override { return (rows + kRowsPerSection - 1) / kRowsPerSection; }
    int GetNumberOfRows(TableView*, int s) override {
        return std::min(kRowsPerSection, rows - s * kRowsPerSection);
    }
    float GetHeaderHeight(TableView*, int) override { return kHeader; }
    float GetRowHeight(TableView*, int, int) override { return kRow; }
    float GetRowSpacing(TableView*, int) override { return kSpacing; }
    TableViewCell* GetSectionHeader(TableView* t, int) override { return Take(t, "header", kHeader); }
    TableViewCell* GetCell(TableView* t, int, int) override { return Take(t, "row", kRow); }

  private:
    TableViewCell* Take(TableView* t, const char* id, float height) {
        if (TableViewCell* c = t->GetReusableCell(id)) return c;
        ++made;
        auto* go = GameObject::CreateWith<RectTransform>(id);
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({900, height});
        auto* cell = go->AddComponent<TableViewCell>();
        cell->reuseIdentifier = id;
        return cell;
    }
};

void TableScroll(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    engine::Screen::SetSize(1080, 1920);
    engine::Application app;
    engine::ui::UISystem::Install(app);
    auto* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<engine::ui::Canvas>();

    auto* viewGo = GameObject::CreateWith<RectTransform>("List", canvasGo->transform());
    viewGo->SetActive(false);
    auto* view = static_cast<RectTransform*>(viewGo->transform());
    view->SetAnchors({0, 0}, {0, 0});
    view->SetPivot({0, 1});
    view->SetAnchoredPosition({90, 1500});
    view->SetSizeDelta({900, kViewport});
    auto* content =
        static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Content", view)->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    auto* scroll = viewGo->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    auto* source = viewGo->AddComponent<BenchSource>();
    source->rows = rows;
    auto* table = viewGo->AddComponent<TableView>();
    table->datasource = source;
    viewGo->SetActive(true);
    app.Step(1.0f / 60.0f);

    const float end = table->Layout()->TotalHeight() - kViewport;
    float y = 0, step = 37.0f;
    size_t mostVisible = 0;
    for (auto _ : state) {
        y += step;
        if (y > end || y < 0) {
            step = -step;
            y += 2 * step;
        }
        content->SetAnchoredPosition({0, y});
        scroll->onValueChanged.Invoke({0, 0});
        mostVisible = std::max(mostVisible, table->VisibleCells().size());
    }
    // What the viewport holds is the most cells it ever showed at once.
    const auto holds = static_cast<double>(mostVisible);
    state.counters["rows"] = rows;
    state.counters["cell_objects"] = source->made;
    state.counters["viewport_holds"] = holds;
    state.counters["extra_objects"] = source->made - holds;
    if (source->made > holds + 2) state.SkipWithError("more cell objects than the viewport holds plus two");
}

} // namespace

BENCHMARK(TableScroll)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(10000)->Unit(benchmark::kMicrosecond);
