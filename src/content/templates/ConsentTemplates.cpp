#include "content/templates/ConsentTemplates.h"

#include "content/templates/UiKit.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/PrivacyStatement.h"
#include "ui/RippleButton.h"

namespace content::templates {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

// The panel comes in like the popups do: the backdrop dims, the panel scales in.
class ConsentIntro : public engine::Copyable<ConsentIntro> {
  public:
    engine::Ref<Image> fade;
    engine::Ref<engine::Transform> panel;

  protected:
    // Runs on every activation, so the start values are set again before the tweens begin; without
    // that a second showing would start from the end state. OutBack carries the scale a little
    // past 1 before it settles there.
    void OnEnable() override {
        if (panel) {
            panel->SetLocalScale(glm::vec3(0.0f));
            engine::Tween::Scale(panel.get(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack);
        }
        if (fade) {
            fade->SetColor(fade->color().WithAlpha(0.0f));
            engine::Tween::Fade(fade.get(), 0.8f, 0.2f);
        }
    }
};

} // namespace

PrivacyStatement* BuildConsentPanel(engine::Transform* canvas) {
    RectTransform* host = uikit::Fill("PrivacyStatement", canvas);
    auto* statement = host->gameObject()->AddComponent<PrivacyStatement>();

    RectTransform* root = uikit::Fill("ConsentPanel", host);
    root->gameObject()->SetActive(false);
    Image* fade = uikit::Tint("Fade", root, uikit::colors::Dim, true);

    RectTransform* panel = uikit::Box("Panel", root, {0.0f, 0.0f}, {900.0f, 1060.0f});
    Image* back = panel->gameObject()->AddComponent<Image>();
    uikit::SetArt(back, "ui/panel");
    back->SetRaycastTarget(true);
    Image* ribbon =
        uikit::Picture("Ribbon", panel, "ui/ribbon", {0.0f, -8.0f}, {980.0f, 160.0f}, {0.5f, 1.0f});
    uikit::Label("Title", ribbon->transform(), "YOUR PRIVACY", uikit::OnArt(uikit::TitleSize), {0.0f, 10.0f},
                 {760.0f, 110.0f});

    // The statement fills the space between the ribbon and the link, centred in
    // it, so no empty band opens under the title whatever its length.
    uikit::LabelStyle body = uikit::OnPanel(40);
    body.align = engine::TextAnchor::MiddleLeft;
    body.color = uikit::colors::PanelText;
    statement->contentUI =
        uikit::Label("Content", panel, "", body, {0.0f, -110.0f}, {790.0f, 590.0f}, {0.5f, 1.0f});
    statement->contentUI->GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});

    // The policy link reads as a link: blue, on a strip that catches the tap.
    RippleButton* linkButton = uikit::LinkButton(taps::kPolicyLink, panel, "Read our Privacy Policy",
                                                 {0.0f, 305.0f}, {620.0f, 100.0f}, {0.5f, 0.0f})
                                   .ripple;
    uikit::OnClick(linkButton, statement, &PrivacyStatement::OpenLink);

    uikit::Button accept = uikit::BigButton(taps::kAcceptButton, panel, uikit::Tone::Green, "ACCEPT",
                                            {0.0f, 130.0f}, {520.0f, 150.0f}, {0.5f, 0.0f});
    uikit::OnClick(accept.ripple, statement, &PrivacyStatement::Accept);

    auto* intro = root->gameObject()->AddComponent<ConsentIntro>();
    intro->fade = fade;
    intro->panel = panel;
    statement->popup = root->gameObject();
    return statement;
}

} // namespace content::templates
