/*
 * Registers the daily reward popup and the pictures its cards use, keeping the costly work for
 * later: sprites get loaders, and the popup gets a builder function. That builder assembles the
 * popup shell, a grid, a countdown pill and one detached day card. The reward view sits on the
 * grid's object and receives the card as its prefab and the grid as its parent. Cells placed under
 * the grid are then positioned by the layout component on that same object, so view and layout
 * share nothing but the child list.
 */
#include "content/templates/DailyTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/templates/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DailyRewardItem.h"
#include "screens/DailyRewardPopup.h"
#include "screens/DailyRewardView.h"
#include "ui/RippleButton.h"

namespace content::templates {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

constexpr glm::vec2 kPanelSize{900.0f, 1500.0f};
constexpr glm::vec2 kCellSize{244.0f, 316.0f};
constexpr glm::vec2 kCellSpacing{22.0f, 28.0f};
constexpr int kColumns = 3;

// An id that is already registered keeps its existing loader, so several templates can name the
// same picture. The lambda holds its own copy of the id because it can run long after the caller's
// string is gone.
void RegisterSprite(const std::string& id) {
    if (id.empty() || engine::Resources::Has(id)) return;
    engine::Resources::RegisterAssetLoader<engine::Sprite>(id, [id] { return ContentAssets::Sprite(id); });
}

// Lays its children out in rows from the top, the last row centred, so a
// calendar of seven days ends on its big last day in the middle.
class CentredGrid : public engine::Copyable<CentredGrid> {
  public:
    glm::vec2 cell = kCellSize;
    glm::vec2 spacing = kCellSpacing;
    // Must stay above zero, since the layout divides by it.
    int columns = kColumns;

  protected:
    // Positions are recomputed on every late update, so cells added, removed or hidden after the
    // popup opens need no explicit relayout call.
    void LateUpdate() override {
        engine::Transform* self = transform();
        std::vector<RectTransform*> children;
        for (int i = 0; i < self->childCount(); ++i) {
            engine::Transform* child = self->GetChild(i);
            // Hidden cells are left out of the count, so they leave no gap in the rows.
            if (!child->gameObject()->activeSelf()) continue;
            if (auto* rt = dynamic_cast<RectTransform*>(child)) children.push_back(rt);
        }
        const int count = static_cast<int>(children.size());
        // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, and no cells give 0.
        const int rows = (count + columns - 1) / columns;
        // The max keeps an empty grid at height 0 instead of a negative gap.
        const float height = rows * cell.y + std::max(0, rows - 1) * spacing.y;
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            // A short last row gets its own width, which is what centres it. With 7 cells, index 6
            // is alone in row 2, so rowWidth is 244 and x is 0, while a full row is 776 wide and
            // starts at x = -266.
            const int inRow = std::min(columns, count - row * columns);
            const float rowWidth = inRow * cell.x + (inRow - 1) * spacing.x;
            const float x = -rowWidth * 0.5f + cell.x * 0.5f + (i % columns) * (cell.x + spacing.x);
            // Rows run downwards from the top: three rows are 1004 high, giving y = 344, 0 and
            // -344.
            const float y = height * 0.5f - cell.y * 0.5f - row * (cell.y + spacing.y);
            RectTransform* rt = children[static_cast<size_t>(i)];
            // The offsets are measured from the grid's centre, so the anchors have to be there
            // whatever the prefab used.
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rt->SetAnchoredPosition({x, y});
        }
    }
};

// One day: the card (red while it can be claimed), "DAY" and the day index,
// the reward's picture, its coins, and a check once it has been claimed.
engine::GameObject* BuildEntry() {
    // Built without a parent: under the grid it would be laid out as a day of its own.
    RectTransform* root = uikit::Box(taps::kDailyRewardItem, nullptr, {0.0f, 0.0f}, kCellSize);
    engine::GameObject* go = root->gameObject();
    auto* card = go->AddComponent<Image>();
    uikit::SetArt(card, "ui/panel_inset");
    card->SetRaycastTarget(true);
    auto* ripple = go->AddComponent<RippleButton>();
    ripple->activeScale = 1.06f;
    auto* item = go->AddComponent<DailyRewardItem>();
    uikit::OnClick(ripple, item, &DailyRewardItem::Get);
    item->image = card;

    // "DAY" and its number read as one caption: they meet just right of the middle.
    uikit::LabelStyle day = uikit::OnArt(34);
    day.align = engine::TextAnchor::MiddleRight;
    uikit::LabelStyle number = uikit::OnArt(46);
    number.align = engine::TextAnchor::MiddleLeft;
    RectTransform* header =
        uikit::Box("Header", root, {0.0f, -40.0f}, {kCellSize.x - 40.0f, 60.0f}, {0.5f, 1.0f});
    uikit::Label("Day", header, "DAY", day, {-47.0f, 0.0f}, {110.0f, 56.0f});
    item->text = uikit::Label("Text", header, "0", number, {55.0f, 2.0f}, {70.0f, 60.0f});

    item->icon =
        uikit::Box("Icon", root, {0.0f, 6.0f}, {170.0f, 170.0f})->gameObject()->AddComponent<Image>();
    item->icon->SetRaycastTarget(false);

    uikit::Price price =
        uikit::PriceRow("Amount", root, "0", {0.0f, 44.0f}, {kCellSize.x - 30.0f, 60.0f}, 40, {0.5f, 0.0f});
    item->amount = price.amount;

    RectTransform* check = uikit::Box("Claimed", root, {0.0f, 0.0f}, kCellSize);
    Image* veil = check->gameObject()->AddComponent<Image>();
    uikit::SetArt(veil, "ui/panel_inset");
    veil->SetColor(uikit::colors::Navy.WithAlpha(0.45f));
    // Lets taps through to the card beneath, so a claimed card still calls DailyRewardItem::Get.
    veil->SetRaycastTarget(false);
    uikit::Picture("Check", check, "ui/check", {0.0f, 10.0f}, {130.0f, 130.0f});
    item->claimed = check->gameObject();
    item->claimed->SetActive(false);
    return go;
}

engine::GameObject* BuildDailyRewards() {
    uikit::PopupOptions options;
    options.panelSize = kPanelSize;
    uikit::Popup shell = uikit::PopupShell<DailyRewardPopup>("DAILY REWARDS", options);
    uikit::AddFrame<DailyRewardPopup>(shell);

    uikit::LabelStyle lead = uikit::OnPanel(40);
    uikit::Label("Lead", shell.body, "Come back every day for a bigger reward!", lead, {0.0f, -50.0f},
                 {800.0f, 70.0f}, {0.5f, 1.0f});

    // Room for nine days: 3 * 316 + 2 * 28 = 1004 units, so the box sits at -110 - 502 = -612 from
    // the top of the body. Fewer rows stay centred in it.
    const int rows = 3;
    const float gridHeight = rows * kCellSize.y + (rows - 1) * kCellSpacing.y;
    RectTransform* grid = uikit::Box("Days", shell.body, {0.0f, -110.0f - gridHeight * 0.5f},
                                     {800.0f, gridHeight}, {0.5f, 1.0f});
    grid->gameObject()->AddComponent<CentredGrid>();

    // The countdown to the next day, in a dark pill at the bottom.
    RectTransform* footer =
        uikit::Box("Countdown", shell.body, {0.0f, 70.0f}, {620.0f, 120.0f}, {0.5f, 0.0f});
    Image* pill = footer->gameObject()->AddComponent<Image>();
    uikit::SetArt(pill, "ui/coin_pill");
    pill->SetRaycastTarget(false);
    uikit::Label("Caption", footer, "NEXT REWARD IN", uikit::OnArt(30), {0.0f, 26.0f}, {560.0f, 40.0f});
    uikit::LabelStyle clock = uikit::OnArt(40);
    clock.color = uikit::colors::Gold;
    engine::ui::Text* countdown = uikit::Label("Time", footer, "", clock, {0.0f, -20.0f}, {580.0f, 56.0f});

    auto* view = grid->gameObject()->AddComponent<DailyRewardView>();
    view->parent = grid;
    view->itemPrefab = BuildEntry();
    view->text = countdown;
    return shell.root;
}

} // namespace

// Needs the content assets loaded, because the picture catalog is read during this call.
void RegisterDailyTemplates() {
    // From the picture catalog: loading the calendar here would start its first day before the player
    // ever saw it.
    for (const std::string& id : ContentAssets::Art().catalog().dailySprites)
        RegisterSprite(id);
    uikit::RegisterFrameTemplate<DailyRewardPopup>(BuildDailyRewards);
}

} // namespace content::templates
