/*
 * Builds the widget trees of the game's progress, question and notification popups in code and
 * registers a builder for each one. A builder makes a shell (root, panel, title), adds the popup's
 * frame component, hangs pictures, labels and buttons under the panel, and returns the root.
 * Widgets whose content changes are handed to the popup through its fields, so a builder has to
 * fill those before it returns. Button presses go straight to methods of the frame component,
 * except in the notification, which receives its button instead.
 */
#include "content/templates/PopupTemplates.h"

#include "content/templates/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AwayPopup.h"
#include "screens/LevelUpPopup.h"
#include "screens/NewAreaPopup.h"
#include "screens/NewCharacterPopup.h"
#include "screens/NotificationPopup.h"
#include "screens/WinPopup.h"
#include "screens/WorldAnchor.h"
#include "screens/YesNoPopup.h"
#include "ui/RippleButton.h"

namespace taps = content::taps;

namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Partly transparent, so the glow beneath still shows through the rays.
const engine::Color RayGold = engine::Color::Hex(0xFFC93C, 0.55f);
const engine::Color GlowWarm = engine::Color::Hex(0xFFF1B0, 0.9f);

// Slowly turning rays with a warm glow: the backdrop of a reward.
void Burst(engine::Transform* parent, glm::vec2 position, float size) {
    // The glow is made before the rays so that it lies beneath them, and slightly smaller: a burst
    // of 620 gets a glow of 558.
    Image* glow = uikit::Picture("Glow", parent, "fx/glow", position, {size * 0.9f, size * 0.9f});
    glow->SetColor(GlowWarm);
    Image* rays = uikit::Picture("Rays", parent, "fx/rays", position, {size, size});
    rays->SetColor(RayGold);
    // Only the rays get the spinner; the glow is a sibling, not a child, so it stays still.
    rays->gameObject()->AddComponent<uikit::Spinner>();
}

// A big button that plays the frame's animated close.
uikit::Button CloseWith(const char* name, engine::Transform* parent, uikit::Tone tone, const char* caption,
                        glm::vec2 position, MonoFrame* frame) {
    uikit::Button b = uikit::BigButton(name, parent, tone, caption, position, {460.0f, 150.0f});
    // One press is enough: further taps while the close animation plays must not start it again.
    b.ripple->invokeOnce = true;
    // The handler belongs to MonoFrame, so any popup derived from it can use this button without
    // close code of its own.
    uikit::OnClick(b.ripple, frame, &MonoFrame::OnCloseButtonClicked);
    return b;
}

// Two widgets vary from one showing to the next and are handed to the popup: the level label and
// the bonus amount. The rest is fixed art and captions.
engine::GameObject* BuildLevelUp() {
    uikit::PopupOptions o;
    o.panelSize = {900.0f, 1080.0f};
    uikit::Popup p = uikit::PopupShell<LevelUpPopup>("LEVEL UP!", o);
    auto* popup = uikit::AddFrame<LevelUpPopup>(p);

    // Added before the badge and star so that they cover its middle; the rays reach 170 units past
    // the 280-wide badge on each side.
    Burst(p.panel, {0.0f, 250.0f}, 620.0f);
    uikit::Picture("Badge", p.panel, "ui/level_badge", {0.0f, 250.0f}, {280.0f, 280.0f});
    uikit::Picture("Star", p.panel, "ui/icon/star", {0.0f, 254.0f}, {160.0f, 160.0f});

    // The style is a local copy, so the changes below affect this label alone.
    uikit::LabelStyle big = uikit::OnArt(96);
    big.color = uikit::colors::Gold;
    big.outline = 9.0f;
    popup->level = uikit::Label("Level", p.panel, "LEVEL 2", big, {0.0f, 20.0f}, {760.0f, 130.0f});

    // The caption and price row are children of this inset, so their positions count from it and
    // they move along with it.
    Image* field = uikit::Picture("Reward", p.panel, "ui/panel_inset", {0.0f, -165.0f}, {620.0f, 150.0f});
    uikit::Label("RewardCaption", field->transform(), "REWARD", uikit::OnPanel(34), {0.0f, 46.0f},
                 {560.0f, 44.0f});
    uikit::Price price =
        uikit::PriceRow("Bonus", field->transform(), "0", {0.0f, -18.0f}, {560.0f, 90.0f}, 68);
    // Only the number is kept; the popup can change it without touching the rest of the row.
    popup->bonus = price.amount;

    uikit::Button collect = uikit::BigButton(taps::kCollectButton, p.panel, uikit::Tone::Green, "COLLECT",
                                             {0.0f, -380.0f}, {480.0f, 156.0f});
    // Limits the button to one press, so a quick double tap does not collect the reward twice.
    collect.ripple->invokeOnce = true;
    uikit::OnClick(collect.ripple, popup, &LevelUpPopup::Collect);
    return p.root;
}

// Shares its layout with the level-up popup, including the collect button's name, so a script taps
// the same name in either one.
engine::GameObject* BuildAway() {
    uikit::PopupOptions o;
    o.panelSize = {900.0f, 1080.0f};
    uikit::Popup p = uikit::PopupShell<AwayPopup>("WELCOME BACK!", o);
    auto* popup = uikit::AddFrame<AwayPopup>(p);

    Burst(p.panel, {0.0f, 250.0f}, 620.0f);
    uikit::Picture("Coins", p.panel, "ui/coin", {0.0f, 254.0f}, {240.0f, 240.0f});

    uikit::Label("AwayCaption", p.panel, "YOU WERE AWAY", uikit::OnPanel(38), {0.0f, 70.0f}, {760.0f, 56.0f});
    uikit::LabelStyle big = uikit::OnArt(80);
    big.color = uikit::colors::Gold;
    big.outline = 8.0f;
    popup->away = uikit::Label("Away", p.panel, "1 min", big, {0.0f, -10.0f}, {760.0f, 110.0f});

    Image* field = uikit::Picture("Earned", p.panel, "ui/panel_inset", {0.0f, -185.0f}, {620.0f, 150.0f});
    uikit::Label("EarnedCaption", field->transform(), "YOUR PRESIDENTS EARNED", uikit::OnPanel(30),
                 {0.0f, 46.0f}, {560.0f, 44.0f});
    uikit::Price price =
        uikit::PriceRow("Amount", field->transform(), "0", {0.0f, -18.0f}, {560.0f, 90.0f}, 68);
    popup->amount = price.amount;

    uikit::Button collect = uikit::BigButton(taps::kCollectButton, p.panel, uikit::Tone::Green, "COLLECT",
                                             {0.0f, -380.0f}, {480.0f, 156.0f});
    // A single press here too, so the earnings are not collected twice.
    collect.ripple->invokeOnce = true;
    uikit::OnClick(collect.ripple, popup, &AwayPopup::Collect);
    return p.root;
}

engine::GameObject* BuildNewCharacter() {
    uikit::PopupOptions o;
    o.panelSize = {900.0f, 1200.0f};
    uikit::Popup p = uikit::PopupShell<NewCharacterPopup>("NEW PRESIDENT!", o);
    auto* popup = uikit::AddFrame<NewCharacterPopup>(p);

    Burst(p.panel, {0.0f, 200.0f}, 760.0f);
    // The model stands on this spot: a world object kept on it, scaled with the panel.
    // The figure stands with its feet here, about 2 units tall at scale 1.
    RectTransform* stage = uikit::Box("Stage", p.panel, {0.0f, -20.0f}, {10.0f, 10.0f});
    // The stage box serves only as a position on the panel; its 10 by 10 size does not limit the
    // model.
    auto* model = engine::GameObject::Create("Model", stage);
    auto* anchor = model->AddComponent<WorldAnchor>();
    // A figure about 2 units tall comes out at about 3.7 units.
    anchor->worldScale = 1.85f;
    // The popup gets the anchored object, not the stage, so whatever it parents here follows the
    // anchor's placement and scale.
    popup->parent = model->transform();

    Image* plate = uikit::Picture("NamePlate", p.panel, "ui/panel_inset", {0.0f, -215.0f}, {760.0f, 190.0f});
    // The disc spans -375 to -225 across the plate and the labels start at -190, so the number and
    // the name do not overlap.
    Image* disc =
        uikit::Picture("Number", plate->transform(), "ui/level_badge", {-300.0f, 6.0f}, {150.0f, 150.0f});
    uikit::LabelStyle number = uikit::OnArt(60);
    popup->index = uikit::Label("Index", disc->transform(), "1", number, {0.0f, 2.0f}, {110.0f, 80.0f});
    uikit::LabelStyle nameStyle = uikit::OnPanel(58);
    // Sets how far a long name may shrink from 58 to fit its 500-wide box.
    nameStyle.minSize = 32;
    nameStyle.align = engine::TextAnchor::MiddleLeft;
    popup->name = uikit::Label("Name", plate->transform(), "", nameStyle, {60.0f, 30.0f}, {500.0f, 76.0f});
    uikit::LabelStyle infoStyle = uikit::OnPanel(36);
    infoStyle.align = engine::TextAnchor::MiddleLeft;
    infoStyle.color = engine::Color::Hex(0x7A6A4F);
    popup->info =
        uikit::Label("Info", plate->transform(), "PRESIDENT", infoStyle, {60.0f, -40.0f}, {500.0f, 52.0f});

    CloseWith(taps::kContinueButton, p.panel, uikit::Tone::Green, "GREAT!", {0.0f, -430.0f}, popup);
    return p.root;
}

engine::GameObject* BuildNewArea() {
    uikit::PopupOptions o;
    o.panelSize = {900.0f, 940.0f};
    uikit::Popup p = uikit::PopupShell<NewAreaPopup>("NEW AREA!", o);
    auto* popup = uikit::AddFrame<NewAreaPopup>(p);

    Burst(p.panel, {0.0f, 80.0f}, 720.0f);
    popup->logo = uikit::Picture("Logo", p.panel, "ui/level_badge", {0.0f, 80.0f}, {640.0f, 420.0f});
    // Logos of other proportions are fitted inside the 640 by 420 box instead of stretched; a
    // square one shows at 420 by 420.
    popup->logo->SetPreserveAspect(true);
    CloseWith(taps::kContinueButton, p.panel, uikit::Tone::Blue, "LET'S GO!", {0.0f, -330.0f}, popup);
    return p.root;
}

// No label or picture is handed to the popup: the texts are fixed and the emblem is chosen by its
// own component.
engine::GameObject* BuildWin() {
    uikit::PopupOptions o;
    o.panelSize = {900.0f, 1040.0f};
    uikit::Popup p = uikit::PopupShell<WinPopup>("VICTORY!", o);
    auto* popup = uikit::AddFrame<WinPopup>(p);

    Burst(p.panel, {0.0f, 210.0f}, 700.0f);
    // The crest of the nation just completed.
    Image* emblem = uikit::Picture("Emblem", p.panel, "ui/level_badge", {0.0f, 210.0f}, {340.0f, 340.0f});
    // The badge picture is only the starting art; the component selects the emblem from this
    // pattern.
    emblem->gameObject()->AddComponent<uikit::ThemedArt>()->pattern = "theme/{0}/emblem";
    uikit::LabelStyle headline = uikit::OnArt(64);
    headline.color = uikit::colors::Gold;
    headline.outline = 7.0f;
    uikit::Label("Headline", p.panel, "NATION COMPLETE", headline, {0.0f, -30.0f}, {780.0f, 100.0f});
    uikit::LabelStyle body = uikit::OnPanel(40);
    // With fitting off the text stays at size 40, and wrapping, set below, handles lines wider
    // than the box.
    body.fit = false;
    Text* line = uikit::Label("Message", p.panel, "Every president has served.\nA new nation awaits!", body,
                              {0.0f, -150.0f}, {760.0f, 120.0f});
    line->SetHorizontalOverflow(Text::HorizontalWrap::Wrap);

    uikit::Button go = uikit::BigButton(taps::kGoButton, p.panel, uikit::Tone::Green, "NEXT NATION",
                                        {0.0f, -360.0f}, {520.0f, 156.0f});
    go.ripple->invokeOnce = true;
    uikit::OnClick(go.ripple, popup, &WinPopup::Go);
    return p.root;
}

engine::GameObject* BuildYesNo() {
    uikit::PopupOptions o;
    o.panelSize = {880.0f, 700.0f};
    uikit::Popup p = uikit::PopupShell<YesNoPopup>("", o);
    auto* popup = uikit::AddFrame<YesNoPopup>(p);
    // The shell is created with an empty title, so the popup needs this label to show its own.
    popup->title = p.title;

    Burst(p.panel, {0.0f, 90.0f}, 460.0f);
    uikit::Picture("Badge", p.panel, "ui/level_badge", {0.0f, 90.0f}, {230.0f, 230.0f});
    uikit::Picture("Star", p.panel, "ui/icon/star", {0.0f, 93.0f}, {130.0f, 130.0f});

    // The buttons that are shown sit centred side by side.
    RectTransform* row = uikit::Box("Buttons", p.panel, {0.0f, -210.0f}, {800.0f, 160.0f});
    auto* layout = row->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    layout->SetSpacing(40.0f);
    // The buttons keep their own 340 by 150 size; two of them and the gap take 720 of the row's
    // 800 units.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    // Expanding would share out the 80 spare units and widen the gap beyond 40.
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);

    uikit::Button yes =
        uikit::BigButton(taps::kYesButton, row, uikit::Tone::Green, "OK", {0.0f, 0.0f}, {340.0f, 150.0f});
    uikit::OnClick(yes.ripple, popup, &YesNoPopup::Yes);
    // The whole button object is kept, not just its ripple, so that hiding it also takes it out of
    // the row.
    popup->buttonYes = yes.root;
    // Only the yes caption can be reworded through the popup; the other button's caption is not
    // handed over.
    popup->yesText = yes.caption;
    uikit::Button no =
        uikit::BigButton(taps::kNoButton, row, uikit::Tone::Red, "NO", {0.0f, 0.0f}, {340.0f, 150.0f});
    uikit::OnClick(no.ripple, popup, &YesNoPopup::No);
    popup->buttonNo = no.root;
    return p.root;
}

// Title and status both start empty and are handed to the popup to fill in.
engine::GameObject* BuildNotification() {
    uikit::PopupOptions o;
    o.panelSize = {880.0f, 720.0f};
    uikit::Popup p = uikit::PopupShell<NotificationPopup>("", o);
    auto* popup = uikit::AddFrame<NotificationPopup>(p);
    popup->title = p.title;
    uikit::LabelStyle body = uikit::OnPanel(44);
    body.minSize = 28;
    popup->status = uikit::Label("Status", p.panel, "", body, {0.0f, 60.0f}, {740.0f, 320.0f});
    uikit::Button ok = uikit::BigButton("ConfirmButton", p.panel, uikit::Tone::Green, "OK", {0.0f, -220.0f},
                                        {400.0f, 150.0f});
    ok.ripple->invokeOnce = true;
    // No click handler is attached here; the popup receives the button itself.
    popup->confirmButton = ok.ripple;
    return p.root;
}

} // namespace

// Passes the builders as functions, so nothing is built during this call. Each type argument must
// match the frame its builder adds, since the template is registered under that type's name.
void RegisterPopupTemplates() {
    uikit::RegisterFrameTemplate<LevelUpPopup>(BuildLevelUp, uikit::FrameKeep::WhileRunning);
    uikit::RegisterFrameTemplate<AwayPopup>(BuildAway);
    uikit::RegisterFrameTemplate<NewCharacterPopup>(BuildNewCharacter, uikit::FrameKeep::WhileRunning);
    uikit::RegisterFrameTemplate<NewAreaPopup>(BuildNewArea, uikit::FrameKeep::WhileRunning);
    uikit::RegisterFrameTemplate<WinPopup>(BuildWin, uikit::FrameKeep::WhileRunning);
    uikit::RegisterFrameTemplate<YesNoPopup>(BuildYesNo);
    uikit::RegisterFrameTemplate<NotificationPopup>(BuildNotification);
}
