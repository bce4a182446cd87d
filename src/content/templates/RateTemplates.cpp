/*
 * Builds the rating prompt: a popup shell with an arc of five stars, a message and a button whose
 * tap calls Rate on the frame component. The stars are plain pictures with no handler attached
 * here, so tapping one does not choose a score.
 */
#include "content/templates/RateTemplates.h"

#include "content/templates/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/RateMePopup.h"
#include "ui/RippleButton.h"

namespace content::templates {
namespace {

engine::GameObject* BuildRateMe() {
    uikit::PopupOptions options;
    options.panelSize = {900.0f, 900.0f};
    uikit::Popup shell = uikit::PopupShell<RateMePopup>("RATE US", options);
    auto* popup = uikit::AddFrame<RateMePopup>(shell);

    // Five stars in a gentle arc, the middle one largest.
    const float sizes[] = {120.0f, 140.0f, 170.0f, 140.0f, 120.0f};
    // Added to the base height of 210 and paired by index with `sizes`: star 0 lands at (-300,
    // 210), star 2 at (0, 246) and star 4 at (300, 210).
    const float lifts[] = {0.0f, 24.0f, 36.0f, 24.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        uikit::Picture("Star", shell.body, "ui/icon/star", {(i - 2) * 150.0f, 210.0f + lifts[i]},
                       {sizes[i], sizes[i]});

    uikit::LabelStyle text = uikit::OnPanel(46);
    text.color = uikit::colors::Navy;
    uikit::Label("Message", shell.body, "Enjoying Presidium?\nTell us with a few stars!", text,
                 {0.0f, -10.0f}, {780.0f, 190.0f});

    uikit::Button rate = uikit::BigButton(taps::kRateButton, shell.body, uikit::Tone::Green, "RATE NOW",
                                          {0.0f, -230.0f}, {480.0f, 150.0f});
    uikit::OnClick(rate.ripple, popup, &RateMePopup::Rate);
    return shell.root;
}

} // namespace

void RegisterRateTemplates() {
    uikit::RegisterFrameTemplate<RateMePopup>(BuildRateMe);
}

} // namespace content::templates
