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

constexpr glm::vec2 kPanelSize{1000.0f, 1740.0f};
constexpr glm::vec2 kEntrySize{880.0f, 272.0f};
constexpr float kEntrySpacing = 22.0f;
constexpr glm::vec2 kAvatarSize{300.0f, 225.0f};

void RegisterSprite(const std::string& id) {
    if (id.empty() || engine::Resources::Has(id)) return;
    engine::Resources::RegisterAssetLoader<engine::Sprite>(id, [id] { return ContentAssets::Sprite(id); });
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

// One theme's card: its map picture on the left with the marker and the lock
// over it, its name and the revealed count on the right.
engine::GameObject* BuildEntry() {
    RectTransform* root = uikit::Box("MapItem", nullptr, {0.0f, 0.0f}, kEntrySize);
    engine::GameObject* go = root->gameObject();
    auto* card = go->AddComponent<Image>();
    uikit::SetArt(card, "ui/panel_inset");
    card->SetRaycastTarget(true);
    auto* layout = go->AddComponent<engine::ui::LayoutElement>();
    layout->SetPreferredWidth(kEntrySize.x);
    layout->SetPreferredHeight(kEntrySize.y);
    auto* ripple = go->AddComponent<RippleButton>();
    ripple->activeScale = 1.04f;
    auto* item = go->AddComponent<MapItem>();
    uikit::OnClick(ripple, item, &MapItem::OnClick);

    const float avatarX = -kEntrySize.x * 0.5f + 30.0f + kAvatarSize.x * 0.5f;
    // The picture is the entry's theme's, set when the entry is drawn.
    item->avatar =
        uikit::Box("Avatar", root, {avatarX, 0.0f}, kAvatarSize)->gameObject()->AddComponent<Image>();
    item->avatar->SetRaycastTarget(false);
    item->lockIcon = uikit::Picture("Lock", root, "ui/lock", {avatarX, 0.0f}, {108.0f, 126.0f});
    const glm::vec2 markerAt{avatarX - kAvatarSize.x * 0.5f + 30.0f, kAvatarSize.y * 0.5f - 10.0f};
    item->current = uikit::Picture("Current", root, "ui/marker_current", markerAt, {96.0f, 112.0f});
    // The current theme also says where to tap; the badge shows with the marker.
    const glm::vec2 playAt{kEntrySize.x * 0.5f - 130.0f, -kEntrySize.y * 0.5f + 62.0f};
    Image* play = uikit::Picture("Play", item->current->transform(), uikit::ButtonArt(uikit::Tone::Green),
                                 playAt - markerAt, {190.0f, 84.0f});
    uikit::Label("Caption", play->transform(), "PLAY", uikit::OnArt(38), {0.0f, 4.0f}, {160.0f, 60.0f});

    const float textLeft = avatarX + kAvatarSize.x * 0.5f + 30.0f;
    const float textWidth = kEntrySize.x * 0.5f - 30.0f - textLeft;
    const float textX = textLeft + textWidth * 0.5f;
    uikit::LabelStyle nameStyle = uikit::OnPanel(64);
    nameStyle.align = engine::TextAnchor::MiddleLeft;
    nameStyle.color = uikit::colors::Navy;
    item->name = uikit::Label("Name", root, "", nameStyle, {textX, 62.0f}, {textWidth, 84.0f});
    uikit::LabelStyle infoStyle = uikit::OnPanel(36);
    infoStyle.align = engine::TextAnchor::MiddleLeft;
    item->info = uikit::Label("Info", root, "", infoStyle, {textX, -2.0f}, {textWidth, 50.0f});
    return go;
}

engine::GameObject* BuildWorldMap() {
    uikit::PopupOptions options;
    options.panelSize = kPanelSize;
    uikit::Popup shell = uikit::PopupShell("WorldMapPopup", "WORLD MAP", options);
    uikit::AddFrame<WorldMapPopup>(shell);

    // The sea and its islands inside the panel's frame, under the entries.
    RectTransform* sea = uikit::Fill("Sea", shell.panel, 22.0f, 22.0f, 22.0f, 22.0f);
    sea->SetSiblingIndex(0);
    sea->gameObject()->AddComponent<engine::ui::Mask>();
    uikit::Picture("Map", sea, "map/background", {0.0f, 0.0f}, {1080.0f, 1920.0f});

    RectTransform* viewport = uikit::Fill("Viewport", shell.panel, 22.0f, 30.0f, 22.0f, 150.0f);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    auto* catcher = viewport->gameObject()->AddComponent<Image>();
    catcher->SetColor(engine::Color(1, 1, 1, 0));
    catcher->SetRaycastTarget(true);
    viewport->SetSiblingIndex(1);

    RectTransform* content =
        uikit::Box("Entries", viewport, {0.0f, 0.0f}, {kPanelSize.x - 44.0f, 0.0f}, {0.5f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    auto* list = content->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    list->SetSpacing(kEntrySpacing);
    list->SetPadding({0.0f, 0.0f, 24.0f, 24.0f});
    list->SetChildAlignment(engine::TextAnchor::UpperCenter);
    list->SetChildControlWidth(false);
    list->SetChildControlHeight(false);
    list->SetChildForceExpandWidth(false);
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
    uikit::RegisterFrameTemplate("WorldMapPopup", BuildWorldMap);
}

} // namespace content::templates
