#pragma once

namespace engine {
class Transform;
}
class PrivacyStatement;

namespace content::templates {

// Builds the privacy consent under `canvas` (put it after the popups' stack so
// it covers them): a "PrivacyStatement" object with the component, and its
// panel (dimmed backdrop, the consent text, the "PolicyLink" and the
// "AcceptButton"), inactive until the component shows it.
PrivacyStatement* BuildConsentPanel(engine::Transform* canvas);

} // namespace content::templates

// The consent's link and button, by the names scripts and tests tap (listed in the README).
namespace content::taps {
inline constexpr const char* kAcceptButton = "AcceptButton";
inline constexpr const char* kPolicyLink = "PolicyLink";
} // namespace content::taps
