/*
 * Keeps a few flags in the preference store under fixed keys and opens the app's store page. The
 * opener lives in the run's GameServices, and openUrl() hands it out by reference, so assigning to
 * the result replaces it for later calls. Flags not yet stored read as false, and the index as 0.
 */
#include "foundation/Settings.h"

#include "foundation/IPlayerPrefs.h"
#include "foundation/GameServices.h"
#include "platform/core/Log.h"

namespace {
struct UrlOpener {
    std::function<void(const std::string&)> open = [](const std::string& address) {
        engine::Log::Info("Open URL: " + address);
    };
};
} // namespace

std::function<void(const std::string&)>& AppSettings::openUrl() {
    return GameServices::Current().Get<UrlOpener>().open;
}

bool Settings::Rated() {
    return IPlayerPrefs::GetBool(RATED, false);
}
void Settings::SetRated(bool value) {
    IPlayerPrefs::SetBool(RATED, value);
}
bool Settings::NewPresident() {
    return IPlayerPrefs::GetBool(NEW_PRESIDENT, false);
}
void Settings::SetNewPresident(bool value) {
    IPlayerPrefs::SetBool(NEW_PRESIDENT, value);
}
int Settings::IndexNewPresident() {
    return IPlayerPrefs::GetInt(INDEX_NEW_PRESIDENT, 0);
}
void Settings::SetIndexNewPresident(int value) {
    IPlayerPrefs::SetInt(INDEX_NEW_PRESIDENT, value);
}
bool Settings::FirstPlay() {
    return IPlayerPrefs::GetBool(FIRST_PLAY, false);
}
void Settings::SetFirstPlay(bool value) {
    IPlayerPrefs::SetBool(FIRST_PLAY, value);
}

std::string Settings::RateAddress() {
    return AppSettings::storeHost + "details?id=" + AppSettings::applicationId;
}

void Settings::Rate() {
    // An empty std::function can be assigned through the reference, and calling one throws, so it
    // is tested first.
    if (AppSettings::openUrl()) AppSettings::openUrl()(RateAddress());
}
