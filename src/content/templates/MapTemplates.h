#pragma once

namespace content::templates {

// Registers the world map popup ("WorldMapPopup/WorldMapPopup") and, as
// sprite assets under their ids, the themes' map pictures its entries show.
// Needs the content assets and the theme registry.
void RegisterMapTemplates();

} // namespace content::templates

// The map's entries, by the name scripts and tests tap with an index ("MapItem 0";
// listed in the README).
namespace content::taps {
inline constexpr const char* kMapItem = "MapItem";
} // namespace content::taps
