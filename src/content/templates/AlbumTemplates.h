#pragma once

// Registers the presidents album under "PresidentsPopup/PresidentsPopup" and
// the president info popup under "PresidentInfoPopup/PresidentInfoPopup",
// where the frame stack loads them, together with the pictures they show by
// id (president portraits, the themes' ribbons and emblems) that nothing has
// registered yet. Each template is built on its first showing. Call after the
// content assets and the theme registry are loaded.
void RegisterAlbumTemplates();
