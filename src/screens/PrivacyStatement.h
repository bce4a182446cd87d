#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// The privacy consent panel, shown at every start until the player accepts
// it. It does not hold the game back: the game runs beneath it.
class PrivacyStatement : public engine::Copyable<PrivacyStatement> {
  public:
    static inline const std::string KEY = "PrivacyStatement";
    static constexpr float HideDelay = 0.1f;

    PrivacyStatement() = default;
    PrivacyStatement(const PrivacyStatement& other) = default;

    // The panel; kept inactive in the scene.
    engine::Ref<engine::GameObject> popup;
    // The label in the panel that receives `content`.
    engine::Ref<engine::ui::Text> contentUI;
    std::string content =
        "We use device identifiers and information related to your use of this game to personalize content "
        "and ads, to provide social media features, and to analyze our traffic. We also share such "
        "identifiers and other information from your device with our social media, advertising, and "
        "analytics partners. Please read our privacy policy for more information and be sure you agree to "
        "all policies before continuing.";
    // The privacy policy's web page.
    std::string link = "https://www.halvane.com/presidium/privacy";

    // Bound to the panel's policy link: opens `link` in the browser.
    void OpenLink();
    // Bound to the panel's accept button: remembers the consent and hides the panel.
    void Accept();

  protected:
    void Start() override;

  private:
    bool Accepted() const;
    void SetAccepted(bool value);
    engine::Routine Hide();
};
