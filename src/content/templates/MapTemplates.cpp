#include "content/templates/MapTemplates.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/ContentAssets.h"
#include "content/templates/UiKit.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/MapItem.h"
#include "screens/MapView.h"
#include "screens/WorldMapPopup.h"
#include "ui/RippleButton.h"

namespace content::templates {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

// The map fills the screen but for these margins, whatever its shape.
constexpr float kSideMargin = 50.0f;
constexpr float kEndMargin = 70.0f;
constexpr float kEntryHeight = 272.0f;
constexpr float kEntrySpacing = 22.0f;
constexpr glm::vec2 kAvatarSize{300.0f, 225.0f};
// The sea is drawn larger than any panel, so it covers the panel on every screen.
constexpr glm::vec2 kSeaSize{1404.0f, 2496.0f};

// Stretches a rectangle across its parent's width, `left` and `right` in from its sides, keeping its
// height and its vertical place.
void StretchAcross(RectTransform* rt, float left, float right) {
    const glm::vec2 anchor = rt->anchorMin();
    const float y = rt->anchoredPosition().y;
    const float height = rt->sizeDelta().y;
    rt->SetAnchors({0.0f, anchor.y}, {1.0f, anchor.y});
    rt->SetSizeDelta({-(left + right), height});
    rt->SetAnchoredPosition({(left - right) * 0.5f, y});
}

void RegisterSprite(const std::string& id) {
    if (id.empty() || engine::Resources::Has(id)) return;
    ContentAssets::RegisterSpriteLoader(id);
}

// The scroll view measures its content in its own space, which has no
// inverse while the panel is scaled to nothing (the first frame of the open
// animation): it only runs while the panel can be seen.
class ScrollWhileShown : public engine::Copyable<ScrollWhileShown> {
  public:
    engine::Ref<engine::ui::ScrollRect> scroll;

  protected:
    void Update() override {
        if (!scroll) return;
        const glm::vec3 s = transform()->lossyScale();
        scroll->SetEnabled(std::abs(s.x) > 1e-3f && std::abs(s.y) > 1e-3f);
    }
};

// Keeps one object shown exactly while another is.
class ShowWith : public engine::Copyable<ShowWith> {
  public:
    engine::Ref<engine::GameObject> source;
    engine::Ref<engine::GameObject> target;

  protected:
    void LateUpdate() override {
        if (source && target && target->activeSelf() != source->activeSelf())
            target->SetActive(source->activeSelf());
    }
};

// One theme's card: its map picture on the left with the marker and the lock
// over it, its name and the revealed count on the right.
engine::GameObject* BuildEntry() {
    RectTransform* root = uikit::Box(taps::kMapItem, nullptr, {0.0f, 0.0f}, {880.0f, kEntryHeight});
    engine::GameObject* go = root->gameObject();
    auto* card = go->AddComponent<Image>();
    uikit::SetArt(card, "ui/panel_inset");
    card->SetRaycastTarget(true);
    go->AddComponent<engine::ui::LayoutElement>()->SetPreferredHeight(kEntryHeight);
    auto* ripple = go->AddComponent<RippleButton>();
    ripple->activeScale = 1.04f;
    auto* item = go->AddComponent<MapItem>();
    uikit::OnClick(ripple, item, &MapItem::OnClick);

    // The picture is the entry's theme's, set when the entry is drawn.
    const glm::vec2 left{0.0f, 0.5f};
    const float avatarX = 30.0f + kAvatarSize.x * 0.5f;
    item->avatar =
        uikit::Box("Avatar", root, {avatarX, 0.0f}, kAvatarSize, left)->gameObject()->AddComponent<Image>();
    item->avatar->SetRaycastTarget(false);
    item->lockIcon = uikit::Picture("Lock", root, "ui/lock", {avatarX, 0.0f}, {108.0f, 126.0f}, left);
    item->current = uikit::Picture("Current", root, "ui/marker_current",
                                   {60.0f, kAvatarSize.y * 0.5f - 10.0f}, {96.0f, 112.0f}, left);
    // The current theme also says where to tap.
    Image* play = uikit::Picture("Play", root, uikit::ButtonArt(uikit::Tone::Green), {-125.0f, 62.0f},
                                 {190.0f, 84.0f}, {1.0f, 0.0f});
    uikit::Label("Caption", play->transform(), "PLAY", uikit::OnArt(38), {0.0f, 4.0f}, {160.0f, 60.0f});
    auto* follow = go->AddComponent<ShowWith>();
    follow->source = item->current->gameObject();
    follow->target = play->gameObject();

    const float textLeft = 30.0f + kAvatarSize.x + 30.0f;
    uikit::LabelStyle nameStyle = uikit::OnPanel(64);
    nameStyle.align = engine::TextAnchor::MiddleLeft;
    nameStyle.color = uikit::colors::Navy;
    item->name = uikit::Label("Name", root, "", nameStyle, {0.0f, 62.0f}, {400.0f, 84.0f});
    StretchAcross(item->name->GetComponent<RectTransform>(), textLeft, 30.0f);
    uikit::LabelStyle infoStyle = uikit::OnPanel(36);
    infoStyle.align = engine::TextAnchor::MiddleLeft;
    item->info = uikit::Label("Info", root, "", infoStyle, {0.0f, -2.0f}, {400.0f, 50.0f});
    StretchAcross(item->info->GetComponent<RectTransform>(), textLeft, 30.0f);
    return go;
}

engine::GameObject* BuildWorldMap() {
    uikit::Popup shell = uikit::PopupShell<WorldMapPopup>("WORLD MAP");
    auto* popup = uikit::AddFrame<WorldMapPopup>(shell);
    shell.panel->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    shell.panel->SetOffsetMin({kSideMargin, kEndMargin});
    shell.panel->SetOffsetMax({-kSideMargin, -kEndMargin});
    StretchAcross(shell.ribbon->GetComponent<RectTransform>(), -40.0f, -40.0f);
    StretchAcross(shell.title->GetComponent<RectTransform>(), 130.0f, 130.0f);

    // The sea and its islands inside the panel's frame, under the entries.
    RectTransform* sea = uikit::Fill("Sea", shell.panel, 22.0f, 22.0f, 22.0f, 22.0f);
    sea->SetSiblingIndex(0);
    sea->gameObject()->AddComponent<engine::ui::Mask>();
    uikit::Picture("Map", sea, "map/background", {0.0f, 0.0f}, kSeaSize);

    RectTransform* viewport = uikit::Fill("Viewport", shell.panel, 22.0f, 30.0f, 22.0f, 150.0f);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    auto* catcher = viewport->gameObject()->AddComponent<Image>();
    catcher->SetColor(engine::Color(1, 1, 1, 0));
    catcher->SetRaycastTarget(true);
    viewport->SetSiblingIndex(1);

    // On a first start: the line that asks for a nation, over the sea under
    // the ribbon, with the list moved down to make room for it.
    engine::ui::Text* line = uikit::Label("FirstStartLine", shell.panel, WorldMapPopup::FirstStartText,
                                          uikit::OnArt(44), {0.0f, -185.0f}, {760.0f, 70.0f}, {0.5f, 1.0f});
    popup->firstStartLine = line->gameObject();
    if (shell.close) popup->closeButton = shell.close->gameObject();
    popup->entries = viewport;
    popup->firstStartInset = 80.0f;

    RectTransform* content = uikit::Box("Entries", viewport, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    StretchAcross(content, 0.0f, 0.0f);
    content->SetPivot({0.5f, 1.0f});
    auto* list = content->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    list->SetSpacing(kEntrySpacing);
    list->SetPadding({24.0f, 24.0f, 24.0f, 24.0f});
    list->SetChildAlignment(engine::TextAnchor::UpperCenter);
    list->SetChildControlWidth(true);
    list->SetChildControlHeight(true);
    list->SetChildForceExpandWidth(true);
    list->SetChildForceExpandHeight(false);
    auto* fitter = content->gameObject()->AddComponent<engine::ui::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);

    auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ui::ScrollRect::MovementType::Elastic);

    scroll->SetEnabled(false);
    viewport->gameObject()->AddComponent<ScrollWhileShown>()->scroll = scroll;

    auto* view = content->gameObject()->AddComponent<MapView>();
    view->parent = content;
    view->itemPrefab = BuildEntry();
    return shell.root;
}

} // namespace

void RegisterMapTemplates() {
    for (const std::shared_ptr<Theme>& theme : ThemeResource::Require().Themes())
        RegisterSprite(theme->icon);
    uikit::RegisterFrameTemplate<WorldMapPopup>(BuildWorldMap);
}

} // namespace content::templates
