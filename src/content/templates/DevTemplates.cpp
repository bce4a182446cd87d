/*
 * Builds a sample popup that shows the table view at work in both directions: a vertical list of
 * sections under headers, and a horizontal strip of chips with a marker above it. Cell templates
 * go into a data source as section entries, and the table on the same object takes its cells from
 * that source. ScrollingList assembles clip, content, scroll view, source and table for either
 * direction with the source still empty; BuildTablePopup then fills the sources and stores the
 * parts in the popup's fields.
 */
#include "content/templates/DevTemplates.h"

#include <string>

#include "content/templates/UiKit.h"
#include "devtools/DevTablePopup.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/FixCellView.h"
#include "ui/SampleTableViewDataSource.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace content::templates {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

constexpr glm::vec2 kPanelSize{960.0f, 1640.0f};
constexpr float kBodyWidth = 860.0f; // the panel less the shell's margins
// The lists are laid out downwards from the top of their area: the list takes 0 to 940, the strip
// starts 110 lower and takes 1050 to 1290, and the picked line ends at 1370. Raising either height
// pushes what is below it towards the status line, which hangs from the bottom and does not move.
constexpr float kListHeight = 940.0f;
constexpr float kPickerHeight = 240.0f;
constexpr int kSections = 3;
constexpr int kRowsPerSection = 20;
constexpr int kChips = 30;

// A cell template: a root of `size` with its picture and its label (the first
// text of the cell, which the data source writes its position into).
TableViewCell* CellTemplate(const std::string& name, const std::string& identifier, glm::vec2 size) {
    RectTransform* root = uikit::Box(name, nullptr, {0.0f, 0.0f}, size);
    auto* cell = root->gameObject()->AddComponent<TableViewCell>();
    cell->reuseIdentifier = identifier;
    return cell;
}

TableViewCell* HeaderTemplate() {
    TableViewCell* cell = CellTemplate("DevHeaderCell", "header", {kBodyWidth - 20.0f, 96.0f});
    engine::Transform* t = cell->transform();
    uikit::Picture("Back", t, "ui/ribbon", {0.0f, 0.0f}, {kBodyWidth - 20.0f, 96.0f});
    uikit::Label("Label", t, "Header", uikit::OnArt(uikit::CaptionSize), {0.0f, 4.0f},
                 {kBodyWidth - 200.0f, 70.0f});
    return cell;
}

TableViewCell* RowTemplate() {
    const glm::vec2 size{kBodyWidth - 60.0f, 112.0f};
    TableViewCell* cell = CellTemplate("DevRowCell", "row", size);
    engine::Transform* t = cell->transform();
    uikit::Picture("Back", t, "ui/panel", {0.0f, 0.0f}, size);
    uikit::LabelStyle style = uikit::OnPanel(uikit::BodySize);
    style.align = engine::TextAnchor::MiddleLeft;
    // In a row 800 wide the label spans -340 to 260 from the middle, and the star, centred 70 in
    // from the right edge, starts at 294. The label is left-aligned, so a wider one would run
    // under the star.
    uikit::Label("Label", t, "Content", style, {-40.0f, 0.0f}, {size.x - 200.0f, 70.0f});
    uikit::Picture("Star", t, "ui/icon/star", {-70.0f, 0.0f}, {72.0f, 72.0f}, {1.0f, 0.5f});
    return cell;
}

TableViewCell* ChipTemplate() {
    const glm::vec2 size{170.0f, 210.0f};
    TableViewCell* cell = CellTemplate("DevChipCell", "chip", size);
    engine::Transform* t = cell->transform();
    uikit::Picture("Disc", t, uikit::RoundArt(uikit::Tone::Blue), {0.0f, 26.0f}, {140.0f, 148.0f});
    uikit::Picture("Icon", t, "ui/icon/star", {0.0f, 34.0f}, {84.0f, 84.0f});
    uikit::LabelStyle style = uikit::OnArt(26);
    style.minSize = 16;
    uikit::Label("Label", t, "Content", style, {0.0f, -72.0f}, {166.0f, 44.0f});
    return cell;
}

// A clipped, draggable rectangle with a table view over a content rectangle.
struct ListParts {
    // All three live on one game object and are plain pointers into it, so they last only as long
    // as that object does.
    RectTransform* root = nullptr;
    TableView* table = nullptr;
    SampleTableViewDataSource* source = nullptr;
};

ListParts ScrollingList(const std::string& name, engine::Transform* parent, glm::vec2 position,
                        glm::vec2 size, TableView::Direction direction) {
    ListParts parts;
    const bool vertical = direction == TableView::Direction::Verical;
    parts.root = uikit::Box(name, parent, position, size, {0.5f, 1.0f});
    engine::GameObject* go = parts.root->gameObject();
    auto* back = go->AddComponent<Image>();
    uikit::SetArt(back, "ui/panel_inset");
    back->SetRaycastTarget(true); // drags anywhere on the list reach its scroll view
    go->AddComponent<engine::ui::Mask>();

    RectTransform* content = uikit::Box("Content", parts.root, {0.0f, 0.0f}, {0.0f, 0.0f});
    if (vertical) {
        // The content hangs from the list's top edge and stretches across its width; with the
        // pivot on that edge too, added height extends it downwards. The other branch does the
        // same from the left edge, growing to the right.
        content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
    } else {
        content->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 0.5f});
    }
    // Both values are relative to the anchors and pivot, so they come after them. Zero means flush
    // with the starting edge, exactly as wide (or, for a strip, as high) as the list, and no
    // length yet along the scrolling axis.
    content->SetAnchoredPosition({0.0f, 0.0f});
    content->SetSizeDelta({0.0f, 0.0f});

    auto* scroll = go->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(!vertical);
    scroll->SetVertical(vertical);
    parts.source = go->AddComponent<SampleTableViewDataSource>();
    parts.table = go->AddComponent<TableView>();
    parts.table->direction = direction;
    parts.table->datasource = parts.source;
    return parts;
}

engine::GameObject* BuildTablePopup() {
    uikit::PopupOptions options;
    options.panelSize = kPanelSize;
    uikit::Popup shell = uikit::PopupShell<DevTablePopup>("Table Sample", options);
    auto* popup = uikit::AddFrame<DevTablePopup>(shell);

    RectTransform* lists = uikit::Fill("Lists", shell.body);
    // Switching this one object hides or shows the list, the strip, the marker and the picked line
    // together. The status line is a child of the body instead and is not affected.
    popup->lists = lists->gameObject();

    // Three sections of rows under their headers, top to bottom.
    ListParts list = ScrollingList("List", lists, {0.0f, -kListHeight * 0.5f}, {kBodyWidth, kListHeight},
                                   TableView::Direction::Verical);
    // One header and one row template serve every section: the loop adds the same two pointers
    // three times, which makes 3 headers and 60 rows.
    TableViewCell* header = HeaderTemplate();
    TableViewCell* row = RowTemplate();
    for (int s = 0; s < kSections; ++s)
        list.source->data.push_back({header, row, kRowsPerSection, 14.0f});
    popup->table = list.table;

    // A strip of chips that snaps the nearest one under the marker.
    const float pickerTop = kListHeight + 110.0f;
    ListParts picker = ScrollingList("Picker", lists, {0.0f, -pickerTop - kPickerHeight * 0.5f},
                                     {kBodyWidth, kPickerHeight}, TableView::Direction::Horizontal);
    // The null stands where the other list passes its header template: the strip is a single
    // section of chips without a header.
    picker.source->data.push_back({nullptr, ChipTemplate(), kChips, 18.0f});
    auto* snap = picker.root->gameObject()->AddComponent<FixCellView>();
    // Only its position counts: on the strip's middle line, above the strip.
    engine::ui::Image* marker = uikit::Picture("Marker", lists, "ui/marker_current",
                                               {0.0f, -pickerTop + 36.0f}, {64.0f, 74.0f}, {0.5f, 1.0f});
    snap->pointCenter = marker->transform();
    popup->picker = snap;

    uikit::LabelStyle pickedStyle = uikit::OnPanel(uikit::CaptionSize);
    popup->picked = uikit::Label("Picked", lists, "", pickedStyle, {0.0f, -pickerTop - kPickerHeight - 50.0f},
                                 {kBodyWidth, 60.0f}, {0.5f, 1.0f});
    uikit::LabelStyle statusStyle = uikit::OnPanel(30);
    popup->status =
        uikit::Label("Status", shell.body, "", statusStyle, {0.0f, 24.0f}, {kBodyWidth, 44.0f}, {0.5f, 0.0f});
    return shell.root;
}

} // namespace

void RegisterDevTemplates() {
    uikit::RegisterFrameTemplate<DevTablePopup>(BuildTablePopup);
}

} // namespace content::templates
