#include "content/templates/AlbumTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/templates/UiKit.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/PresidentInfoPopup.h"
#include "screens/PresidentItem.h"
#include "screens/PresidentsPopup.h"
#include "screens/PresidentsView.h"
#include "ui/RippleButton.h"

namespace taps = content::taps;

namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// The album page at the reference: three cards a row.
// The panel is this wide and leaves this much of the screen's height free
// (1640 tall at the reference); narrower screens show it smaller.
constexpr glm::vec2 PanelSize{980.0f, 1640.0f};
constexpr float PanelOffsetY = -30.0f;
constexpr float PanelMarginY = 1920.0f - PanelSize.y;
constexpr float DesignWidth = 1080.0f;
constexpr glm::vec2 CardSize{260.0f, 325.0f};
constexpr glm::vec2 CardSpacing{26.0f, 30.0f};
constexpr int CardsPerRow = 3;
constexpr float HeadingHeight = 170.0f;
// The card art is 240 x 300; its portrait window and name strip, scaled to the card.
constexpr float CardArtScale = CardSize.x / 240.0f;
constexpr glm::vec2 WindowCentre{0.0f, (150.0f - 116.5f) * CardArtScale};
constexpr float StripCentreY = (150.0f - 248.5f) * CardArtScale;
// Portraits are drawn 256 units square (their native size); this fits them in the window.
constexpr float PortraitScale = 0.8f;

const engine::Color Parchment = engine::Color::Hex(0xF3E6C8);
const engine::Color GlowWarm = engine::Color::Hex(0xFFE08A, 0.9f);
const engine::Color RayGold = engine::Color::Hex(0xFFC93C, 0.45f);

std::shared_ptr<engine::Sprite> ArtSprite(const std::string& id) {
    if (id.empty() || !content::ContentAssets::Art().Has(id)) return nullptr;
    return content::ContentAssets::Sprite(id);
}

// Pictures the screens look up by id through the resources, for the ones not registered yet.
void RegisterSpriteIfMissing(const std::string& id) {
    if (id.empty() || engine::Resources::Has(id) || !content::ContentAssets::Art().Has(id)) return;
    engine::Resources::RegisterAssetLoader<engine::Sprite>(id, [id]() -> std::shared_ptr<engine::Sprite> {
        try {
            return content::ContentAssets::Sprite(id);
        } catch (const std::exception& e) {
            engine::Log::Error("Sprite " + id + ": " + e.what());
            return nullptr;
        }
    });
}

// An empty picture (filled in by the screen) that lets pointers through.
Image* Blank(const std::string& name, engine::Transform* parent, glm::vec2 size) {
    auto* image = uikit::Box(name, parent, {0.0f, 0.0f}, size)->gameObject()->AddComponent<Image>();
    image->SetRaycastTarget(false);
    return image;
}

void PreferHeight(engine::GameObject* go, float height) {
    go->AddComponent<engine::ui::LayoutElement>()->SetPreferredHeight(height);
}

// Dresses a section's heading in its theme: the nation's ribbon and emblem and
// how many of its presidents have been reached. Sits on the section list, whose
// heading is the sibling just before it, and runs when the album activates the
// list after filling it.
class AlbumSectionStyle : public engine::Copyable<AlbumSectionStyle> {
  protected:
    void OnEnable() override {
        auto* view = GetComponent<PresidentsView>();
        engine::Transform* list = transform();
        engine::Transform* parent = list->parent();
        const int at = list->GetSiblingIndex();
        if (!view || !view->theme || !parent || at < 1) return;
        engine::Transform* heading = parent->GetChild(at - 1);
        const ::Theme& theme = *view->theme;

        if (engine::Transform* ribbon = heading->Find("Ribbon"))
            if (auto sprite = ArtSprite("theme/" + theme.id + "/ribbon"))
                if (auto* image = ribbon->gameObject()->GetComponent<Image>()) image->SetSprite(sprite);
        if (engine::Transform* emblem = heading->Find("Emblem"))
            if (auto sprite = ArtSprite("theme/" + theme.id + "/emblem")) {
                emblem->gameObject()->GetComponent<Image>()->SetSprite(sprite);
                emblem->gameObject()->SetActive(true);
            }
        if (engine::Transform* count = heading->Find("Count/Label")) {
            const auto saved = theme.GameData();
            const int total = static_cast<int>(theme.sprites.size());
            const int reached = saved ? std::min(saved->ValueMax() + 1, total) : 0;
            count->gameObject()->GetComponent<Text>()->SetText(std::to_string(reached) + "/" +
                                                               std::to_string(total));
        }
    }
};

// Shrinks its object uniformly when its parent is narrower than the layout
// was made for (tall phones), so that the panel, its ribbon and its close
// button stay on the screen; taller screens simply get a taller panel.
class FitToWidth : public engine::Copyable<FitToWidth> {
  public:
    float designWidth = DesignWidth;

  protected:
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit() {
        const auto* parent = dynamic_cast<const RectTransform*>(transform()->parent());
        if (!parent || parent->rect().width <= 0.0f) return;
        const float s = std::min(1.0f, parent->rect().width / designWidth);
        if (transform()->localScale().x != s) transform()->SetLocalScale(glm::vec3(s, s, 1.0f));
    }
};

// Breathes gently, so that a new card catches the eye.
class AlbumBadgePulse : public engine::Copyable<AlbumBadgePulse> {
  public:
    void Update() override {
        constexpr float cyclesPerSecond = 1.2f, depth = 0.08f;
        const float phase = static_cast<float>(engine::Time::time()) * cyclesPerSecond * 6.2831853f;
        const float s = 1.0f + depth * 0.5f * (1.0f + std::sin(phase));
        transform()->SetLocalScale(glm::vec3(s, s, 1.0f));
    }
};

// "<theme> Empire" on the theme's ribbon, between the nation's emblem at its
// left end and a badge with the count of reached presidents at its right end.
engine::GameObject* BuildHeading(engine::Transform* parent) {
    RectTransform* root = uikit::Box("Heading", parent, {0.0f, 0.0f}, {800.0f, HeadingHeight});
    PreferHeight(root->gameObject(), HeadingHeight);

    Image* ribbon = uikit::Picture("Ribbon", root, "ui/ribbon", {0.0f, -4.0f}, {700.0f, 136.0f});
    // The heading's text label: the first one under it.
    uikit::Label("Title", ribbon->transform(), "Empire", uikit::OnArt(54), {0.0f, 8.0f}, {440.0f, 84.0f});

    Image* emblem = uikit::Picture("Emblem", root, "ui/level_badge", {-335.0f, 0.0f}, {156.0f, 156.0f});
    emblem->gameObject()->SetActive(false);

    Image* badge = uikit::Picture("Count", root, "ui/level_badge", {335.0f, 0.0f}, {150.0f, 150.0f});
    uikit::LabelStyle count = uikit::OnArt(34);
    count.minSize = 20;
    uikit::Label("Label", badge->transform(), "0/0", count, {0.0f, 2.0f}, {96.0f, 50.0f});
    return root->gameObject();
}

// One card: background (reached or locked art), the number on a badge at the
// top-left corner; inside Main the portrait, its descriptive line on a dark
// pill, the name on the card's strip and the new badge at the top-right corner.
engine::GameObject* BuildCard(engine::Transform* parent) {
    RectTransform* root = uikit::Box(taps::kPresidentItem, parent, {0.0f, 0.0f}, CardSize);
    engine::GameObject* go = root->gameObject();
    auto* item = go->AddComponent<PresidentItem>();
    item->bgActive = content::ContentAssets::Sprite("ui/card_active");
    item->bgLock = content::ContentAssets::Sprite("ui/card_lock");
    item->bg = go->AddComponent<Image>();
    item->bg->SetSprite(item->bgLock);
    item->bg->SetRaycastTarget(true);
    auto* button = go->AddComponent<RippleButton>();
    button->activeScale = 1.06f;
    uikit::OnClick(button, item, &PresidentItem::OnClick);

    RectTransform* main = uikit::Fill("Main", root);
    item->main = main->gameObject();

    RectTransform* portrait = uikit::Box("Portrait", main, WindowCentre, {256.0f, 256.0f});
    portrait->SetLocalScale(glm::vec3(PortraitScale, PortraitScale, 1.0f));
    item->avatar = Blank("Avatar", portrait, {256.0f, 256.0f});

    Image* pill =
        uikit::Picture("InfoPill", main, "ui/coin_pill", {0.0f, WindowCentre.y - 84.0f}, {186.0f, 40.0f});
    pill->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.9f));
    uikit::LabelStyle infoStyle = uikit::OnArt(22);
    infoStyle.outline = 0.0f;
    infoStyle.minSize = 14;
    item->info = uikit::Label("Info", pill->transform(), "", infoStyle, {0.0f, 1.0f}, {168.0f, 30.0f});

    uikit::LabelStyle nameStyle = uikit::OnPanel(28);
    nameStyle.minSize = 16;
    item->name = uikit::Label("Name", main, "", nameStyle, {0.0f, StripCentreY}, {CardSize.x - 36.0f, 56.0f});

    Image* badge =
        uikit::Picture("NewBadge", main, "ui/badge_new", {-16.0f, -16.0f}, {68.0f, 68.0f}, {1.0f, 1.0f});
    badge->gameObject()->AddComponent<AlbumBadgePulse>();
    item->newPresidentIcon = badge->gameObject();

    Image* disc =
        uikit::Picture("Number", root, "ui/level_badge", {20.0f, -20.0f}, {76.0f, 76.0f}, {0.0f, 1.0f});
    uikit::LabelStyle numberStyle = uikit::OnArt(30);
    numberStyle.minSize = 16;
    item->index = uikit::Label("Index", disc->transform(), "1", numberStyle, {0.0f, 1.0f}, {52.0f, 40.0f});
    return go;
}

// A section: the cards of one theme in rows under its heading.
engine::GameObject* BuildSection(engine::Transform* parent, engine::GameObject* card) {
    RectTransform* root = uikit::Box("Presidents", parent, {0.0f, 0.0f}, {CardsPerRow * CardSize.x, 0.0f});
    engine::GameObject* go = root->gameObject();
    auto* grid = go->AddComponent<engine::ui::GridLayoutGroup>();
    grid->SetCellSize(CardSize);
    grid->SetSpacing(CardSpacing);
    grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(CardsPerRow);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    grid->SetPadding({0.0f, 0.0f, 8.0f, 36.0f});
    auto* view = go->AddComponent<PresidentsView>();
    view->itemPrefab = card;
    view->parent = root;
    go->AddComponent<AlbumSectionStyle>();
    return go;
}

engine::GameObject* BuildPresidentsPopup() {
    uikit::PopupOptions options;
    options.panelSize = PanelSize;
    options.offsetY = PanelOffsetY;
    uikit::Popup p = uikit::PopupShell<PresidentsPopup>("PRESIDENTS", options);
    auto* popup = uikit::AddFrame<PresidentsPopup>(p);
    // As tall as the screen allows, and inside it on narrow screens.
    RectTransform* fit = uikit::Fill("Fit", p.root->transform());
    fit->gameObject()->AddComponent<FitToWidth>();
    p.panel->SetParent(fit, false);
    p.panel->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    p.panel->SetSizeDelta({PanelSize.x, -PanelMarginY});
    p.panel->SetAnchoredPosition({0.0f, PanelOffsetY});

    // The page the cards scroll on, recessed into the panel.
    auto* page = uikit::Fill("Page", p.body)->gameObject()->AddComponent<Image>();
    uikit::SetArt(page, "ui/panel_inset");
    page->SetRaycastTarget(false);
    page->SetColor(Parchment);

    RectTransform* scrollArea = uikit::Fill("Scroll", page->transform(), 12.0f, 12.0f, 12.0f, 12.0f);
    auto* scroll = scrollArea->gameObject()->AddComponent<engine::ui::ScrollRect>();
    RectTransform* viewport = uikit::Fill("Viewport", scrollArea);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    // Clear, but it catches the drags that start between the cards.
    uikit::Tint("Catcher", viewport, engine::Color(1.0f, 1.0f, 1.0f, 0.0f), true);

    RectTransform* content = uikit::Box("Content", viewport, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    auto* column = content->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    column->SetPadding({10.0f, 10.0f, 14.0f, 30.0f});
    column->SetSpacing(6.0f);
    column->SetChildAlignment(engine::TextAnchor::UpperCenter);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(true);
    column->SetChildForceExpandHeight(false);
    content->gameObject()->AddComponent<engine::ui::ContentSizeFitter>()->SetVerticalFit(
        engine::ui::ContentSizeFitter::FitMode::PreferredSize);

    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ui::ScrollRect::MovementType::Elastic);
    scroll->SetScrollSensitivity(120.0f);

    // The templates the album copies its headings, sections and cards from, kept inactive beside the page.
    RectTransform* templates = uikit::Box("Templates", p.root->transform(), {0.0f, 0.0f}, {0.0f, 0.0f});
    templates->gameObject()->SetActive(false);
    engine::GameObject* heading = BuildHeading(templates);
    engine::GameObject* card = BuildCard(templates);
    engine::GameObject* section = BuildSection(templates, card);
    for (engine::GameObject* go : {heading, card, section})
        go->SetActive(false);

    popup->title = heading;
    popup->listPrefab = section;
    popup->parent = content;
    popup->scrollRect = scroll;
    return p.root;
}

// The president up close: the name on the ribbon, the portrait in a warm
// burst, the line with the president's place in the theme and the descriptive
// line on an inset plate.
engine::GameObject* BuildPresidentInfoPopup() {
    uikit::PopupOptions options;
    options.panelSize = {860.0f, 1040.0f};
    uikit::Popup p = uikit::PopupShell<PresidentInfoPopup>("", options);
    auto* popup = uikit::AddFrame<PresidentInfoPopup>(p);
    popup->name = p.title;

    constexpr glm::vec2 portraitAt{0.0f, 150.0f};
    Image* rays = uikit::Picture("Rays", p.panel, "fx/rays", portraitAt, {640.0f, 640.0f});
    rays->SetColor(RayGold);
    Image* glow = uikit::Picture("Glow", p.panel, "fx/glow", portraitAt, {560.0f, 560.0f});
    glow->SetColor(GlowWarm);
    RectTransform* portrait = uikit::Box("Portrait", p.panel, portraitAt, {256.0f, 256.0f});
    portrait->SetLocalScale(glm::vec3(1.5f, 1.5f, 1.0f));
    popup->icon = Blank("Icon", portrait, {256.0f, 256.0f});

    uikit::LabelStyle line = uikit::OnPanel(48);
    line.minSize = 28;
    popup->des = uikit::Label("Description", p.panel, "", line, {0.0f, -110.0f}, {760.0f, 70.0f});

    Image* field = uikit::Picture("YearField", p.panel, "ui/panel_inset", {0.0f, -205.0f}, {460.0f, 96.0f});
    uikit::LabelStyle year = uikit::OnPanel(42);
    year.minSize = 24;
    popup->year = uikit::Label("Year", field->transform(), "", year, {0.0f, 0.0f}, {420.0f, 70.0f});

    uikit::Button ok = uikit::BigButton(taps::kOkButton, p.panel, uikit::Tone::Green, "OK", {0.0f, -370.0f},
                                        {420.0f, 150.0f});
    ok.ripple->invokeOnce = true;
    uikit::OnClick(ok.ripple, static_cast<MonoFrame*>(popup), &MonoFrame::OnCloseButtonClicked);
    return p.root;
}

} // namespace

void RegisterAlbumTemplates() {
    if (const auto themes = ThemeResource::Instance()) {
        for (const auto& theme : themes->Themes()) {
            for (const auto& record : theme->sprites)
                RegisterSpriteIfMissing(record->icon);
        }
    }
    uikit::RegisterFrameTemplate<PresidentsPopup>(BuildPresidentsPopup);
    uikit::RegisterFrameTemplate<PresidentInfoPopup>(BuildPresidentInfoPopup);
}
