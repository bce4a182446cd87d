/*
 * Builds three popups in code: the settings with their switches, sliders and choice buttons, a
 * list of figures, and a grid of social buttons. A builder opens a shell, adds the frame
 * component, hangs controls on the shell's body and returns the shell's root. Taps run from a
 * ripple button to a method of the frame or of a component on the control itself, so that target
 * must exist before the button is wired. The row templates take the component type as a parameter,
 * which lets settings share a layout.
 */
#include "content/templates/SettingsTemplates.h"
#include "content/templates/RateTemplates.h"

#include <string>
#include <type_traits>
#include <vector>

#include "audio/MusicButton.h"
#include "audio/SoundButton.h"
#include "content/ContentAssets.h"
#include "content/templates/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/SettingUI.h"
#include "screens/OptionControls.h"
#include "screens/SettingsPopup.h"
#include "screens/StatisticsPopup.h"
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
    // Polling after the frame's updates catches a state changed by a tap or by other code, without
    // the toggle having to notify this component.
    void LateUpdate() override { Draw(); }

  private:
    void Draw() {
        // Returns before `drawn_` is touched, so a face whose references are still missing is
        // tried again on the next LateUpdate.
        if (!toggle || !face) return;
        const bool on = toggle->IsOn();
        // Compares with the state last drawn, so the per-frame call sets the art only when the
        // switch has changed.
        if (drawn_ == (on ? 1 : 0)) return;
        drawn_ = on ? 1 : 0;
        uikit::SetArt(face.get(), on ? "ui/toggle_on" : "ui/toggle_off");
    }
    // Holds 1 for on, 0 for off. The start value -1 matches neither, so the first complete Draw
    // sets a picture whichever state the toggle is in.
    int drawn_ = -1;
};

// The frame of a settings row: the inset panel and the badge with its icon.
RectTransform* RowFrame(RectTransform* parent, const std::string& name, const std::string& icon, float y,
                        float height) {
    RectTransform* row = uikit::Box(name, parent, {0.0f, y}, {780.0f, height});
    Image* back = row->gameObject()->AddComponent<Image>();
    uikit::SetArt(back, "ui/panel_inset");
    back->SetRaycastTarget(false);
    Image* badge =
        uikit::Picture("Badge", row, uikit::RoundArt(uikit::Tone::Blue), {-300.0f, 4.0f}, {140.0f, 148.0f});
    // The icon is a child of the badge, so its offset counts from there and it moves along with
    // the badge.
    uikit::Picture("Icon", badge->transform(), "ui/icon/" + icon, {0.0f, 8.0f}, {96.0f, 96.0f});
    return row;
}

engine::ui::Text* RowName(RectTransform* row, const std::string& caption, float y) {
    uikit::LabelStyle name = uikit::OnPanel(56);
    name.align = engine::TextAnchor::MiddleLeft;
    name.color = uikit::colors::Navy;
    return uikit::Label("Name", row, caption, name, {-90.0f, y}, {240.0f, 90.0f});
}

// A small grey line under a row's name.
engine::ui::Text* RowHint(RectTransform* row, const std::string& text, float y) {
    uikit::LabelStyle hint = uikit::OnPanel(30);
    hint.align = engine::TextAnchor::MiddleLeft;
    hint.color = uikit::colors::PanelText.WithAlpha(0.75f);
    return uikit::Label("Hint", row, text, hint, {-70.0f, y}, {280.0f, 44.0f});
}

// A row of the settings: the icon, the name and the switch, whose object
// (named `switchName`) carries the toggle and is what is tapped. With a
// slider type, the row is taller and the volume slider (named `sliderName`)
// runs under the name and the switch.
template <class TToggle, class TSlider = void>
void SwitchRow(RectTransform* parent, const std::string& switchName, const std::string& icon,
               const std::string& caption, float y, const std::string& sliderName = {}) {
    constexpr bool withSlider = !std::is_void_v<TSlider>;
    // Lifts the name and the switch to make room for the slider: the switch then sits at y 54 and
    // the slider's band at -62 in a row 240 high. Without a slider the switch stays at 4 in a row
    // of 190.
    const float top = withSlider ? 50.0f : 0.0f;
    RectTransform* row = RowFrame(parent, caption, icon, y, withSlider ? 240.0f : 190.0f);
    RowName(row, caption, top);

    RectTransform* sw = uikit::Box(switchName, row, {262.0f, 4.0f + top}, {220.0f, 120.0f});
    engine::GameObject* go = sw->gameObject();
    Image* face = go->AddComponent<Image>();
    uikit::SetArt(face, "ui/toggle_on");
    // This image is the switch's tap area, unlike the row's backing, which has raycasts turned
    // off.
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
    toggle->text = uikit::Label("State", sw, "ON", state, {-170.0f, -10.0f}, {100.0f, 50.0f});
    toggle->textOn = engine::Color::Hex(0x2E9E4F);
    toggle->textOff = engine::Color::Hex(0x8A90A6);
    // The cast to the base lets one handler, Toggle::OnClick, serve whatever toggle type the row
    // was given.
    uikit::OnClick(ripple, static_cast<Toggle*>(toggle), &Toggle::OnClick);
    auto* faceSwitch = go->AddComponent<SwitchFace>();
    // Both components work on the same Image: the toggle tints it and SwitchFace swaps its art. A
    // tint other than white would colour the on and off pictures.
    faceSwitch->toggle = toggle;
    faceSwitch->face = face;

    // Decided at compile time: with TSlider left void this block is discarded, so AddComponent is
    // not instantiated with void.
    if constexpr (withSlider) {
        // A band taller than the bar, so that a finger finds it; the bar, the knob and the percent.
        RectTransform* band = uikit::Box(sliderName, row, {30.0f, -62.0f}, {400.0f, 96.0f});
        Image* hit = band->gameObject()->AddComponent<Image>();
        // Alpha 0 keeps the band unseen, while the raycast flag below still lets it receive
        // touches.
        hit->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        hit->SetRaycastTarget(true);
        uikit::Bar bar = uikit::ProgressBar("Bar", band, {0.0f, 0.0f}, {400.0f, 34.0f}, 1.0f);
        // x 200 is the right end of the 400 wide band, which agrees with the bar filled to 1.0 and
        // the "100%" label.
        Image* knob = uikit::Picture("Knob", band, uikit::RoundArt(uikit::Tone::Yellow), {200.0f, 2.0f},
                                     {60.0f, 64.0f});
        auto* slider = band->gameObject()->AddComponent<TSlider>();
        slider->fill = bar.fill;
        slider->knob = uikit::RectOf(knob->gameObject());
        slider->fillOff = engine::Color(1.0f, 1.0f, 1.0f, 0.35f); // faded while switched off
        uikit::LabelStyle percent = uikit::OnPanel(38);
        percent.align = engine::TextAnchor::MiddleRight;
        percent.color = uikit::colors::Navy;
        // The label hangs on the row, not on the band, so it lies outside the touch area: the band
        // ends at x 30 + 200 = 230, and the label is placed at 318.
        slider->label = uikit::Label("Percent", row, "100%", percent, {318.0f, -62.0f}, {110.0f, 60.0f});
    }
}

// A row whose control is a button that steps through the choices, named
// `buttonName`: TChoice shows the choice on the button's caption and a hint
// under the row's name.
template <class TChoice>
void ChoiceRow(RectTransform* parent, const std::string& buttonName, const std::string& icon,
               const std::string& caption, float y, uikit::Tone tone) {
    RectTransform* row = RowFrame(parent, caption, icon, y, 180.0f);
    RowName(row, caption, 18.0f);
    // Left empty here; the choice component receives this label below and supplies its text.
    engine::ui::Text* hint = RowHint(row, "", -42.0f);
    uikit::Button b = uikit::BigButton(buttonName, row, tone, "", {222.0f, 2.0f}, {300.0f, 124.0f});
    uikit::Restyle(b.caption, uikit::OnArt(40));
    auto* choice = b.root->AddComponent<TChoice>();
    choice->caption = b.caption;
    // Choice types name their hint field differently. The test picks `sample` where the type has
    // it and `hint` otherwise; since the other branch is discarded, a type needs just one of the
    // two.
    if constexpr (requires { choice->sample; })
        choice->sample = hint;
    else
        choice->hint = hint;
    uikit::OnClick(b.ripple, choice, &TChoice::OnClick);
}

// The y values leave narrow gaps between the rows. Taken as row middles, MUSIC at 490 spans 370 to
// 610, SOUND at 230 spans 110 to 350, and NUMBERS at 5 spans -85 to 95. Changing a row's height
// means moving its neighbours too.
engine::GameObject* BuildSettings() {
    uikit::PopupOptions options;
    options.panelSize = {900.0f, 1420.0f};
    uikit::Popup shell = uikit::PopupShell<SettingsPopup>("SETTINGS", options);
    auto* frame = uikit::AddFrame<SettingsPopup>(shell);
    // The music switch is the one called SoundButton, the effects switch MusicButton.
    SwitchRow<SoundButton, MusicVolumeSlider>(shell.body, taps::kSoundButton, "music", "MUSIC", 490.0f,
                                              taps::kMusicVolume);
    // The slider type follows the caption, not the switch's name. Change the pair together, or the
    // row's switch and slider will act on different things.
    SwitchRow<MusicButton, SoundVolumeSlider>(shell.body, taps::kMusicButton, "sound", "SOUND", 230.0f,
                                              taps::kSoundVolume);
    ChoiceRow<NotationButton>(shell.body, taps::kNotationButton, "income", "NUMBERS", 5.0f,
                              uikit::Tone::Blue);
    ChoiceRow<MotionButton>(shell.body, taps::kMotionButton, "time", "MOTION", -195.0f, uikit::Tone::Blue);
    uikit::Button stats = uikit::BigButton(taps::kStatisticsButton, shell.body, uikit::Tone::Purple,
                                           "STATISTICS", {0.0f, -390.0f}, {560.0f, 140.0f});
    uikit::OnClick(stats.ripple, frame, &SettingsPopup::OpenStatistics);
    // Below the button, above the footer: the line of links.
    uikit::Button privacy = uikit::LinkButton(taps::kPrivacyLink, shell.body, "Privacy policy",
                                              {0.0f, 130.0f}, {520.0f, 90.0f}, {0.5f, 0.0f}, 38);
    uikit::OnClick(privacy.ripple, frame, &SettingsPopup::OpenPrivacyPolicy);
    uikit::LabelStyle foot = uikit::OnPanel(30);
    foot.color = uikit::colors::PanelText.WithAlpha(0.7f);
    uikit::Label("Footer", shell.body, "Presidium", foot, {0.0f, 40.0f}, {600.0f, 44.0f}, {0.5f, 0.0f});
    return shell.root;
}

// One row a figure: the caption on the left, the value on the right.
engine::GameObject* BuildStatistics() {
    uikit::PopupOptions options;
    options.panelSize = {900.0f, 1400.0f};
    uikit::Popup shell = uikit::PopupShell<StatisticsPopup>("STATISTICS", options);
    auto* frame = uikit::AddFrame<StatisticsPopup>(shell);
    const std::vector<std::string>& captions = StatisticsPopup::Captions();
    const float rowHeight = 124.0f;
    // Centres the column on the body's middle. With 5 captions it is 0.5 * 124 * 4 = 248, and the
    // rows fall at 248, 124, 0, -124 and -248. For an empty list the unsigned subtraction wraps,
    // but the loop then does not run and the result goes unused.
    const float first = 0.5f * rowHeight * static_cast<float>(captions.size() - 1);
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const float y = first - rowHeight * static_cast<float>(i);
        // The box is 14 shorter than the row step, which leaves a gap between neighbouring panels.
        RectTransform* row = uikit::Box(captions[i], shell.body, {0.0f, y}, {780.0f, rowHeight - 14.0f});
        Image* back = row->gameObject()->AddComponent<Image>();
        uikit::SetArt(back, "ui/panel_inset");
        back->SetRaycastTarget(false);
        uikit::LabelStyle name = uikit::OnPanel(40);
        name.align = engine::TextAnchor::MiddleLeft;
        name.color = uikit::colors::PanelText;
        uikit::Label("Caption", row, captions[i], name, {-130.0f, 0.0f}, {460.0f, 70.0f});
        uikit::LabelStyle value = uikit::OnPanel(46);
        value.align = engine::TextAnchor::MiddleRight;
        value.color = uikit::colors::Navy;
        // Pushed in caption order, so a value label is matched to its caption by index alone. The
        // dash stands until a figure is written.
        frame->values.push_back(uikit::Label("Value", row, "-", value, {215.0f, 0.0f}, {310.0f, 70.0f}));
    }
    return shell.root;
}

engine::GameObject* BuildSettingUI() {
    uikit::PopupOptions options;
    options.panelSize = {900.0f, 960.0f};
    uikit::Popup shell = uikit::PopupShell<SettingUI>("SETTINGS", options);
    auto* frame = uikit::AddFrame<SettingUI>(shell);
    struct Entry {
        const char* name;
        const char* caption;
        uikit::Tone tone;
        // A pointer to member, so the table can carry the tap's target and the loop can bind it to
        // the one frame.
        void (SettingUI::*handler)();
    };
    // Order decides the place in the grid, filled left to right and then downwards. The object
    // names are what scripts and tests tap, so renaming one breaks them.
    const Entry entries[] = {
        {"FacebookButton", "SHARE", uikit::Tone::Blue, &SettingUI::OpenFacebook},
        {"TwitterButton", "FOLLOW US", uikit::Tone::Blue, &SettingUI::OpenTwitter},
        {"MoreGameButton", "MORE GAMES", uikit::Tone::Purple, &SettingUI::MoreGame},
        {"LeaderBoardButton", "LEADERBOARD", uikit::Tone::Orange, &SettingUI::LeaderBoard},
        {"LanguageButton", "LANGUAGE", uikit::Tone::Green, &SettingUI::Language},
        {taps::kRateButton, "RATE", uikit::Tone::Yellow, &SettingUI::Rate},
    };
    // The bound is written out and has to be changed along with the number of entries.
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 == 0 ? -200.0f : 200.0f;
        // The division is done on integers before the cast, so two neighbours share a height:
        // entries 2 and 3 both get 210 - 1 * 200 = 10. Casting `i` first would put entry 3 at -90.
        const float y = 210.0f - static_cast<float>(i / 2) * 200.0f;
        uikit::Button b = uikit::BigButton(entries[i].name, shell.body, entries[i].tone, entries[i].caption,
                                           {x, y}, {370.0f, 150.0f});
        uikit::OnClick(b.ripple, frame, entries[i].handler);
    }
    return shell.root;
}

} // namespace

// Hands over the builder functions without calling them; the template argument ties each builder
// to its frame type and must match the type used inside it.
void RegisterSettingsTemplates() {
    uikit::RegisterFrameTemplate<SettingsPopup>(BuildSettings);
    uikit::RegisterFrameTemplate<SettingUI>(BuildSettingUI);
    uikit::RegisterFrameTemplate<StatisticsPopup>(BuildStatistics);
}

} // namespace content::templates
