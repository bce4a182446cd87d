/*
 * Builds two popups on the shared popup shell: one with a music and an effects switch, the other
 * with a grid of six buttons. A tap on a switch goes from its ripple button to the toggle, which
 * holds the state; a small component on the same object reads that state after each update and
 * swaps the slider picture. The grid's buttons call handlers on their frame instead.
 */
#include "content/templates/SettingsTemplates.h"

#include <string>

#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "content/ContentAssets.h"
#include "content/templates/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/SettingUI.h"
#include "screens/SettingsPopup.h"
#include "ui/RippleButton.h"
#include "ui/Toggle.h"

namespace content::templates {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

// Shows a switch's state with the on or off picture of the slider (the toggle
// itself only tints its image and writes its label).
class SwitchFace : public engine::Copyable<SwitchFace> {
  public:
    engine::Ref<Toggle> toggle;
    engine::Ref<Image> face;

  protected:
    void OnEnable() override { Draw(); }
    // Reading the state every frame picks up a change from any source, not just a tap, without the
    // toggle having to report it.
    void LateUpdate() override { Draw(); }

  private:
    void Draw() {
        // SwitchRow sets both references only after adding the component, so a call before that
        // must leave drawn_ untouched for a later one to draw.
        if (!toggle || !face) return;
        const bool on = toggle->IsOn();
        // The picture is set only when the state differs from the one last drawn, which keeps the
        // per-frame call cheap.
        if (drawn_ == (on ? 1 : 0)) return;
        drawn_ = on ? 1 : 0;
        uikit::SetArt(face.get(), on ? "ui/toggle_on" : "ui/toggle_off");
    }
    // 1 for on, 0 for off; -1 matches neither, so the first complete Draw sets the picture
    // whatever the state.
    int drawn_ = -1;
};

// A row of the settings: the icon, the name and the switch, whose object
// (named `switchName`) carries the toggle and is what is tapped.
template <class TToggle>
void SwitchRow(RectTransform* parent, const std::string& switchName, const std::string& icon,
               const std::string& caption, float y) {
    RectTransform* row = uikit::Box(caption, parent, {0.0f, y}, {780.0f, 190.0f});
    Image* back = row->gameObject()->AddComponent<Image>();
    uikit::SetArt(back, "ui/panel_inset");
    // The row's background takes no raycasts, which leaves the switch's own image as the target
    // for taps.
    back->SetRaycastTarget(false);

    Image* badge =
        uikit::Picture("Badge", row, uikit::RoundArt(uikit::Tone::Blue), {-300.0f, 4.0f}, {140.0f, 148.0f});
    uikit::Picture("Icon", badge->transform(), "ui/icon/" + icon, {0.0f, 8.0f}, {96.0f, 96.0f});
    uikit::LabelStyle name = uikit::OnPanel(56);
    name.align = engine::TextAnchor::MiddleLeft;
    name.color = uikit::colors::Navy;
    uikit::Label("Name", row, caption, name, {-90.0f, 0.0f}, {240.0f, 90.0f});

    RectTransform* sw = uikit::Box(switchName, row, {262.0f, 4.0f}, {220.0f, 120.0f});
    engine::GameObject* go = sw->gameObject();
    Image* face = go->AddComponent<Image>();
    // A starting picture only: SwitchFace replaces it with the off one if the toggle turns out to
    // be off.
    uikit::SetArt(face, "ui/toggle_on");
    face->SetRaycastTarget(true);
    auto* ripple = go->AddComponent<RippleButton>();
    ripple->activeScale = 1.08f;
    auto* toggle = go->AddComponent<TToggle>();
    toggle->image = face;
    // The slider's picture shows the state; the tints stay neutral.
    toggle->imageOn = engine::Color::white();
    toggle->imageOff = engine::Color::white();
    uikit::LabelStyle state = uikit::OnPanel(34);
    state.align = engine::TextAnchor::MiddleRight;
    // The label is a child of the switch but sits outside it: centred at -170 and 100 wide, it
    // ends at -120, 10 short of the switch's left edge at -110.
    toggle->text = uikit::Label("State", sw, "ON", state, {-170.0f, -10.0f}, {100.0f, 50.0f});
    toggle->textOn = engine::Color::Hex(0x2E9E4F);
    toggle->textOff = engine::Color::Hex(0x8A90A6);
    // The cast gives OnClick the base type that &Toggle::OnClick names, so the same line serves
    // each TToggle.
    uikit::OnClick(ripple, static_cast<Toggle*>(toggle), &Toggle::OnClick);
    auto* faceSwitch = go->AddComponent<SwitchFace>();
    faceSwitch->toggle = toggle;
    faceSwitch->face = face;
}

engine::GameObject* BuildSettings() {
    uikit::PopupOptions options;
    options.panelSize = {900.0f, 800.0f};
    uikit::Popup shell = uikit::PopupShell("SettingsPopup", "SETTINGS", options);
    // The returned frame isn't needed here, because the switches' taps go to their own toggles.
    uikit::AddFrame<SettingsPopup>(shell);
    // The music switch is the one called SoundButton, the effects switch MusicButton.
    SwitchRow<SoundButton>(shell.body, "SoundButton", "music", "MUSIC", 150.0f);
    // Rows are 190 high and their centres 220 apart, which leaves a gap of 30 between them.
    SwitchRow<MusicButton>(shell.body, "MusicButton", "sound", "SOUND", -70.0f);
    uikit::LabelStyle foot = uikit::OnPanel(30);
    foot.color = uikit::colors::PanelText.WithAlpha(0.7f);
    uikit::Label("Footer", shell.body, "Presidium", foot, {0.0f, 40.0f}, {600.0f, 44.0f}, {0.5f, 0.0f});
    return shell.root;
}

engine::GameObject* BuildSettingUI() {
    uikit::PopupOptions options;
    options.panelSize = {900.0f, 960.0f};
    uikit::Popup shell = uikit::PopupShell("SettingUI", "SETTINGS", options);
    auto* frame = uikit::AddFrame<SettingUI>(shell);
    struct Entry {
        const char* name;
        const char* caption;
        uikit::Tone tone;
        void (SettingUI::*handler)();
    };
    // The order here is the order on screen, left to right and then down.
    const Entry entries[] = {
        {"FacebookButton", "SHARE", uikit::Tone::Blue, &SettingUI::OpenFacebook},
        {"TwitterButton", "FOLLOW US", uikit::Tone::Blue, &SettingUI::OpenTwitter},
        {"MoreGameButton", "MORE GAMES", uikit::Tone::Purple, &SettingUI::MoreGame},
        {"LeaderBoardButton", "LEADERBOARD", uikit::Tone::Orange, &SettingUI::LeaderBoard},
        {"LanguageButton", "LANGUAGE", uikit::Tone::Green, &SettingUI::Language},
        {"RateButton", "RATE", uikit::Tone::Yellow, &SettingUI::Rate},
    };
    // The count is written out and must match the table above when an entry is added or removed.
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 == 0 ? -200.0f : 200.0f;
        // Integer division puts two entries on each row: i = 3 gives 3 / 2 = 1, so y = 10 with x =
        // 200. The three rows lie at 210, 10 and -190.
        const float y = 210.0f - static_cast<float>(i / 2) * 200.0f;
        uikit::Button b = uikit::BigButton(entries[i].name, shell.body, entries[i].tone, entries[i].caption,
                                           {x, y}, {370.0f, 150.0f});
        uikit::OnClick(b.ripple, frame, entries[i].handler);
    }
    return shell.root;
}

} // namespace

void RegisterSettingsTemplates() {
    uikit::RegisterFrameTemplate("SettingsPopup", BuildSettings);
    uikit::RegisterFrameTemplate("SettingUI", BuildSettingUI);
}

} // namespace content::templates
