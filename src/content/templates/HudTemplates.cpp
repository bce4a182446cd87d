/*
 * Assembles the game screen's HUD from the UI kit's parts and wires them to the components that
 * run it. BuildHud creates the panel with its GamePlayUI first, because the level and navigation
 * builders fill that component's fields and bind clicks to it; the coin, upgrade and save notice
 * builders connect components of their own. The star trail is a template registered under a path,
 * and the level builder loads it by that path, so RegisterHudTemplates has to run before BuildHud.
 * PrepareHudContent makes these preparations for a HUD shown on its own.
 */
#include "content/templates/HudTemplates.h"

#include "board/effects/CoveredByPopups.h"
#include "board/effects/EffectSpace.h"
#include "content/ContentAssets.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/UiKit.h"
#include "screens/SaveNotice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/CharacterUpgradeButton.h"
#include "screens/CoinView.h"
#include "screens/GamePlayUI.h"
#include "screens/HudNames.h"
#include "screens/IncomeUpgradeButton.h"
#include "screens/LevelView.h"
#include "screens/TimeUpgradeButton.h"
#include "screens/WorldAnchor.h"
#include "ui/RippleButton.h"

namespace taps = content::taps;

namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Used both to register the trail's builder and to load the template for the badge, so the two
// cannot drift apart.
constexpr const char* StarTrailPath = "Hud/LevelStarTrail";
constexpr int OverInterface = EffectSpace::OverInterface;

// The trail of stars that flies from a merged piece to the level badge.
engine::GameObject* BuildStarTrail() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("LevelStarTrail");
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->SetSprite(content::ContentAssets::Sprite("fx/star"));
    particles->SetSortingOrder(OverInterface);
    auto& main = particles->main();
    main.duration = 2.0f;
    main.loop = true;
    main.startLifetime = {0.35f, 0.6f};
    main.startSpeed = {0.2f, 0.8f};
    main.startSize = {0.25f, 0.45f};
    main.startRotation = {0.0f, 6.28f};
    main.startColor = engine::Color::Hex(0xFFE27A);
    main.startColor2 = engine::Color::white();
    // Stars stay where they were emitted while the root flies on, which is what draws a trail. In
    // local space they would travel along with the root, as the head and star children below are
    // meant to.
    main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
    main.maxParticles = 80;
    // At 45 stars a second, each living 0.6 seconds at most, about 27 are alive at once, well
    // under the cap of 80. A much higher rate or longer life needs a higher cap, or the trail
    // thins out.
    particles->emission().rateOverTime = 45.0f;
    particles->shape().shapeType = engine::ParticleSystem::ShapeType::Sphere;
    particles->shape().radius = 0.15f;
    particles->sizeOverLifetime().enabled = true;
    // Stars shrink to nothing over their life, so none vanishes at full size when its time is up.
    particles->sizeOverLifetime().size = engine::Curve::Linear(1.0f, 0.0f);
    particles->rotationOverLifetime().enabled = true;
    particles->rotationOverLifetime().angularVelocity = {-4.0f, 4.0f};

    // A bright head in front of the trail.
    auto* head = engine::GameObject::Create("Head", root->transform());
    auto* glow = head->AddComponent<engine::SpriteRenderer>();
    glow->SetSprite(content::ContentAssets::Sprite("fx/glow"));
    glow->SetColor(engine::Color::Hex(0xFFD45C, 0.9f));
    glow->SetSortingOrder(OverInterface);
    head->transform()->SetLocalScale(glm::vec3(0.45f));
    auto* star = engine::GameObject::Create("Star", root->transform());
    auto* starSprite = star->AddComponent<engine::SpriteRenderer>();
    starSprite->SetSprite(content::ContentAssets::Sprite("fx/star"));
    starSprite->SetSortingOrder(OverInterface);
    star->transform()->SetLocalScale(glm::vec3(0.6f));
    // The level-up popup the merge opens covers the trail; the bar still fills when it lands.
    root->AddComponent<CoveredByPopups>();
    return root;
}

// A world-space point at the top of the scene that stays on a HUD element.
void WorldPoint(const char* name, engine::Transform* element) {
    // Created without a parent, so it is not part of the HUD's own hierarchy; the anchor's target
    // is its only tie to the element.
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<WorldAnchor>()->target = element;
}

// The coin pill at the top left.
CoinView* BuildCoins(engine::Transform* hud) {
    Image* pill =
        uikit::Picture("CoinCounter", hud, "ui/coin_pill", {270.0f, -100.0f}, {440.0f, 112.0f}, {0, 1});
    // The coin is centred 28 in from the pill's left end and is 136 wide, so it spans -40 to 96:
    // it sticks out 40 past the end, and the digits start 14 after it, at 110.
    uikit::Picture("CoinIcon", pill->transform(), "ui/coin", {28.0f, 2.0f}, {136.0f, 136.0f}, {0.0f, 0.5f});
    uikit::LabelStyle digits = uikit::OnArt(uikit::NumberSize);
    digits.align = engine::TextAnchor::MiddleLeft;
    digits.minSize = 36;
    Text* amount =
        uikit::Label("Amount", pill->transform(), "0", digits, {125.0f, 2.0f}, {290.0f, 96.0f}, {0.0f, 0.5f});
    // Moves the pivot to the left edge, so the position is given anew: 110 is now where the digits
    // begin, not the middle of their box. The box ends at 400, inside the pill's 440.
    amount->rectTransform()->SetPivot({0.0f, 0.5f});
    amount->rectTransform()->SetAnchoredPosition({110.0f, 2.0f});
    auto* view = pill->gameObject()->AddComponent<CoinView>();
    view->text = amount;
    // Looks the icon up by the name it was given above; renaming one means renaming the other.
    WorldPoint(hud_names::CoinTarget, pill->transform()->Find("CoinIcon"));
    return view;
}

// The level at the top right: "LEVEL n" over the experience bar, and the
// badge the merge stars fly into, whose ring fills as they arrive.
void BuildLevel(engine::Transform* hud, GamePlayUI* panel) {
    RectTransform* block = uikit::Box("Level", hud, {-300.0f, -100.0f}, {560.0f, 180.0f}, {1, 1});
    uikit::LabelStyle title = uikit::OnArt(58);
    title.minSize = 36;
    panel->level = uikit::Label("LevelText", block, "LEVEL 1", title, {-70.0f, 36.0f}, {400.0f, 76.0f});
    uikit::Bar bar = uikit::ProgressBar("ExpBar", block, {-70.0f, -34.0f}, {400.0f, 48.0f});
    panel->process = bar.fill;
    // The whole bar with its track, so it can be switched as one, whereas the field above holds
    // only the part that fills.
    panel->levelProcess = bar.root->gameObject();

    // Comes after the bar so that it draws over it: the bar reaches 130 and the ring starts at 190
    // - 98 = 92, so the ring overlaps the bar's right end.
    RectTransform* badge = uikit::Box("LevelBadge", block, {190.0f, -4.0f}, {176.0f, 176.0f});
    // The ring round the badge: a dark track and the light that fills it.
    Image* track = uikit::Picture("ExpTrack", badge, "fx/ring", {0.0f, 0.0f}, {196.0f, 196.0f});
    track->SetColor(uikit::colors::Navy.WithAlpha(0.55f));
    Image* ring = uikit::Picture("ExpRing", badge, "fx/ring", {0.0f, 0.0f}, {196.0f, 196.0f});
    ring->SetColor(engine::Color::Hex(0x7CF06A));
    uikit::MakeFilled(ring, uikit::FillFrom::Clock, 0.0f);
    uikit::Picture("Badge", badge, "ui/level_badge", {0.0f, 0.0f}, {156.0f, 156.0f});
    uikit::Picture("Star", badge, "ui/icon/star", {0.0f, 2.0f}, {92.0f, 92.0f});
    // The stored level number is only the stars' target: the player reads the
    // level from the label beside it, so the number itself stays unseen.
    uikit::LabelStyle plain = uikit::OnArt(40);
    Text* number = uikit::Label("LevelNumber", badge, "0", plain, {0.0f, 0.0f}, {120.0f, 60.0f});
    number->gameObject()->SetActive(true);
    // The object stays active and is hidden through its drawing alone. Outline and shadow are set
    // apart from the text colour, so they are cleared as well.
    number->SetColor(engine::Color::white().WithAlpha(0.0f));
    number->SetOutline(0.0f);
    number->SetShadow({0.0f, 0.0f});

    panel->levelUpButton = badge->gameObject();
    // The ring belongs to this view and the bar to the panel, so the two fills are set separately
    // and need not move at the same moment.
    auto* view = badge->gameObject()->AddComponent<LevelView>();
    view->levelText = number;
    view->process = ring;
    // Loaded while the HUD is being built, so the path must already be registered by then.
    view->effectPrefab = engine::Resources::Load(StarTrailPath);
    WorldPoint(hud_names::LevelTarget, badge);
}

// The round buttons under the top bar.
void BuildNavigation(engine::Transform* hud, GamePlayUI* panel) {
    // Clear of the board's frame below, whose top edge comes up to about 300.
    const float y = -234.0f;
    uikit::Button map =
        uikit::RoundButton(taps::kMapButton, hud, uikit::Tone::Blue, "map", {100.0f, y}, {0, 1});
    // The click calls a method on the panel, which is on the object the buttons hang under, so the
    // target belongs to the same hierarchy as the button.
    uikit::OnClick(map.ripple, panel, &GamePlayUI::OpenMap);

    uikit::Button album =
        uikit::RoundButton(taps::kAlbumButton, hud, uikit::Tone::Orange, "album", {250.0f, y}, {0, 1});
    uikit::OnClick(album.ripple, panel, &GamePlayUI::OpenPresidentPopup);
    // Relies on RoundButton naming its picture "Icon"; the result is used at once, so the child
    // has to exist.
    panel->presidentInfo = album.root->transform()->Find("Icon")->gameObject();
    Image* badge = uikit::Picture("NewBadge", album.root->transform(), "ui/badge_new", {-20.0f, -18.0f},
                                  {64.0f, 64.0f}, {1, 1});
    panel->newPresident = badge->gameObject();
    // Starts hidden; the panel holds the pointer above so that it can show the badge later.
    badge->gameObject()->SetActive(false);

    uikit::Button calendar =
        uikit::RoundButton(taps::kCalendarButton, hud, uikit::Tone::Green, "calendar", {400.0f, y}, {0, 1});
    uikit::OnClick(calendar.ripple, panel, &GamePlayUI::OpenCalendar);

    uikit::Button settings =
        uikit::RoundButton(taps::kSettingsButton, hud, uikit::Tone::Purple, "settings", {550.0f, y}, {0, 1});
    uikit::OnClick(settings.ripple, panel, &GamePlayUI::OpenSettings);
}

// One upgrade button's face, labels and price; the icon is the caller's.
template <class TButton>
TButton* BuildUpgrade(const char* name, engine::Transform* hud, uikit::Tone tone, glm::vec2 position) {
    // The buttons are placed 350 apart, which leaves a gap of 20 between neighbours. Centred 165
    // above the bottom edge, they span 20 to 310 in height. A larger size needs new positions in
    // BuildUpgrades, and the save notice sits just above.
    const glm::vec2 size{330.0f, 290.0f};
    uikit::Button b = uikit::BigButton(name, hud, tone, "", position, size, {0.5f, 0.0f});
    // The kit's button comes with a caption, which the level and price lines replace here. It is
    // gone after this call, so b.caption must not be used below.
    engine::DestroyImmediate(b.caption->gameObject());
    b.ripple->activeScale = 1.06f;
    auto* button = b.root->AddComponent<TButton>();
    button->iconButton = b.face;
    // Both faces are fetched in the button's own tone and kept, so the component can swap the
    // picture on iconButton without looking art up again.
    button->active = content::ContentAssets::Sprite(uikit::ButtonArt(tone, true));
    button->disable = content::ContentAssets::Sprite(uikit::ButtonArt(tone, false));
    uikit::LabelStyle levelStyle = uikit::OnArt(40);
    levelStyle.minSize = 28;
    // The lower half holds the text: the level is centred at -40 and the price at -94. The
    // caller's icon goes above, and at 132 high around 58 its lower edge is -8, just clear of the
    // level's top at -13.
    button->level =
        uikit::Label("Level", b.root->transform(), "LEVEL 1", levelStyle, {0.0f, -40.0f}, {290.0f, 54.0f});
    uikit::Price price =
        uikit::PriceRow("Price", b.root->transform(), "0", {0.0f, -94.0f}, {300.0f, 60.0f}, 44);
    button->cost = price.amount;
    // The cast makes the object's type match the class named in the method pointer. It also means
    // that TButton has to derive from UpgradeButton.
    uikit::OnClick(b.ripple, static_cast<UpgradeButton*>(button), &UpgradeButton::Upgrade);
    return button;
}

void BuildUpgrades(engine::Transform* hud) {
    const float y = 165.0f;
    auto* character = BuildUpgrade<CharacterUpgradeButton>(taps::kCharacterUpgradeButton, hud,
                                                           uikit::Tone::Green, {-350.0f, y});
    // The spawning piece: a dim copy behind, the bright one filling from the
    // bottom as the spawn timer runs. Both take the portrait's native size;
    // the holder brings it down to the button.
    RectTransform* holder = uikit::Box("Avatar", character->transform(), {0.0f, 58.0f}, {256.0f, 256.0f});
    // Halves the portrait from 256 to 128, close to the 132 of the other two buttons' icons, while
    // the pictures inside keep their full size.
    holder->SetLocalScale(glm::vec3(0.5f));
    Image* back = uikit::Picture("AvatarBack", holder, "ui/icon/character", {0.0f, 0.0f}, {256.0f, 256.0f});
    back->SetColor(engine::Color(0.42f, 0.45f, 0.55f, 1.0f));
    Image* front = uikit::Picture("AvatarFill", holder, "ui/icon/character", {0.0f, 0.0f}, {256.0f, 256.0f});
    // Starts empty, so only the dim copy shows at first. It is created after that copy and
    // therefore draws over it.
    uikit::MakeFilled(front, uikit::FillFrom::Bottom, 0.0f);
    character->processBg = back;
    character->process = front;

    auto* time = BuildUpgrade<TimeUpgradeButton>(taps::kTimeUpgradeButton, hud, uikit::Tone::Blue, {0.0f, y});
    uikit::Picture("Icon", time->transform(), "ui/icon/time", {0.0f, 58.0f}, {132.0f, 132.0f});
    auto* income =
        BuildUpgrade<IncomeUpgradeButton>(taps::kIncomeUpgradeButton, hud, uikit::Tone::Orange, {350.0f, y});
    uikit::Picture("Icon", income->transform(), "ui/icon/income", {0.0f, 58.0f}, {132.0f, 132.0f});
}

// The line that says progress cannot be saved, above the upgrade buttons; hidden until needed.
void BuildSaveNotice(engine::Transform* hud) {
    Image* pill = uikit::Picture("SaveNotice", hud, "ui/coin_pill", {0.0f, 345.0f}, {960.0f, 84.0f}, {0.5f, 0.0f});
    uikit::LabelStyle style = uikit::OnArt(34);
    style.minSize = 22;
    Text* line = uikit::Label("SaveNoticeText", pill->transform(), "", style, {0.0f, 0.0f}, {900.0f, 70.0f});
    // Sits on the panel rather than on the pill, because the pill is switched off below and a
    // component on an inactive object gets no updates with which to bring it back.
    auto* notice = hud->gameObject()->AddComponent<SaveNotice>();
    notice->banner = pill->gameObject();
    notice->text = line;
    pill->gameObject()->SetActive(false);
}

} // namespace

// Hands over the builder function, not a finished trail. The builder takes its sprites from the
// content assets, so those must be ready by the time it runs.
void RegisterHudTemplates() {
    engine::Resources::RegisterTemplateBuilder(StarTrailPath, BuildStarTrail);
}

void PrepareHudContent(const std::filesystem::path& assetsDir, double artScale) {
    using content::ContentAssets;
    // Assets already set up with the same folder and scale are kept; a change in either sets them
    // up anew. The options are read only once Initialized() holds, as the conditions are tested
    // from left to right.
    const bool same = ContentAssets::Initialized() && ContentAssets::options().assetsDir == assetsDir &&
                      ContentAssets::options().artScale == artScale;
    if (!same) {
        ContentAssets::Options o;
        o.assetsDir = assetsDir;
        o.artScale = artScale;
        o.sound = false;
        o.music = false;
        ContentAssets::Initialize(o);
    }
    // These run on every call, also when the assets were kept, and come after the set-up because
    // the art and the templates draw on it.
    uikit::RegisterArtSprites();
    RegisterHudTemplates();
    RegisterPopupTemplates();
}

// The parts hang under the new panel, not directly under `hud`. Their order is also the drawing
// order: the save notice reaches down to 303, slightly below the upgrade buttons' top at 310, and
// being last it lies over them.
engine::GameObject* BuildHud(engine::Transform* hud) {
    RectTransform* panelRect = uikit::Fill("GamePlayUI", hud);
    auto* panel = panelRect->gameObject()->AddComponent<GamePlayUI>();
    BuildCoins(panelRect);
    BuildLevel(panelRect, panel);
    BuildNavigation(panelRect, panel);
    BuildUpgrades(panelRect);
    BuildSaveNotice(panelRect);
    return panelRect->gameObject();
}
