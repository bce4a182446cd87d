/*
 * Shows a consent text until the player accepts it, keeping the answer as 1 or 0 in the player
 * preferences.
 */
#include "screens/PrivacyStatement.h"

#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

bool PrivacyStatement::Accepted() const {
    // A key never written reads as 0, so a first start counts as not accepted.
    return IPlayerPrefs::GetInt(KEY, 0) == 1;
}

void PrivacyStatement::SetAccepted(bool value) {
    IPlayerPrefs::SetInt(KEY, value ? 1 : 0);
}

void PrivacyStatement::Start() {
    if (Accepted()) return;
    if (contentUI) contentUI->SetText(content);
    if (popup) popup->SetActive(true);
}

void PrivacyStatement::OpenLink() {
    // Without an opener set, a tap does nothing.
    if (AppSettings::openUrl()) AppSettings::openUrl()(link);
}

void PrivacyStatement::Accept() {
    // Stored before the delay, so the answer does not wait for the panel to hide.
    SetAccepted(true);
    StartRoutine(Hide());
}

engine::Routine PrivacyStatement::Hide() {
    co_await engine::Seconds{HideDelay};
    if (popup) popup->SetActive(false);
}
