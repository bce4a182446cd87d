#pragma once

// Registers the presidents album under "PresidentsPopup/PresidentsPopup" and
// the president info popup under "PresidentInfoPopup/PresidentInfoPopup",
// where the frame stack loads them, together with the pictures they show by
// id (president portraits, the themes' ribbons and emblems) that nothing has
// registered yet. Each template is built on its first showing. Call after the
// content assets and the theme registry are loaded.
void RegisterAlbumTemplates();

// The album's cards, by the name scripts and tests tap with an index ("PresidentItem 0"),
// and the president info popup's button (listed in the README).
namespace content::taps {
inline constexpr const char* kPresidentItem = "PresidentItem";
inline constexpr const char* kOkButton = "OkButton";
} // namespace content::taps
