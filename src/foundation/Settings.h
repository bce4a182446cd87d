#pragma once
#include <functional>
#include <string>

// Settings of the app itself (not of the player): where the platform store
// page lives, the app's identifier there, and how an address is opened.
struct AppSettings {
    // The store page address; the app's page is this followed by "details?id=" and the identifier.
    static inline const std::string storeHost = "https://play.google.com/store/apps/";
    static inline const std::string applicationId = "com.halvane.presidium";
    // The run's opener of an address in the browser. The session installs the
    // platform's; until then the address is only logged.
    static std::function<void(const std::string&)>& openUrl();
};

// The four game flags kept in the preference store.
class Settings {
  public:
    Settings() = delete;

    static inline const std::string RATED = "RATED";
    static inline const std::string NEW_PRESIDENT = "NEW_PRESIDENT";
    static inline const std::string INDEX_NEW_PRESIDENT = "INDEX_NEW_PRESIDENT";
    static inline const std::string FIRST_PLAY = "FIRST_PLAY";

    // The player has used the rating popup's rate action.
    static bool Rated();
    static void SetRated(bool value);
    // A new piece level was reached since the album was last opened.
    static bool NewPresident();
    static void SetNewPresident(bool value);
    // The highest piece level on the board when the album was last closed.
    static int IndexNewPresident();
    static void SetIndexNewPresident(int value);
    // The first-run tutorial and world map have been shown.
    static bool FirstPlay();
    static void SetFirstPlay(bool value);

    // The store page of this app: AppSettings::storeHost + "details?id=" + AppSettings::applicationId.
    static std::string RateAddress();
    // Opens RateAddress() through AppSettings::openUrl().
    static void Rate();
};
