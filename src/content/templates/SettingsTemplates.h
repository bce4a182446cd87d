#pragma once

namespace content::templates {

// Registers the settings popup ("SettingsPopup/SettingsPopup": the music and
// sound switches) and the social settings frame ("SettingUI/SettingUI").
void RegisterSettingsTemplates();

} // namespace content::templates
