#pragma once
#include <filesystem>

#include "content/art/ArtCatalog.h"

namespace content::art {

struct GalleryOptions {
    double scale = 1.0;
    // Also write mock-ups of the game screen for every area (background, board,
    // tiles, figures, name plates and the interface around them).
    bool previews = true;
};

// Writes a PNG of every picture of the catalog under `dir` (created when
// missing): dir/<kind>/<rest of the id with '/' as '_'>.png, for example
// president/aurelia_0_icon.png, plus the figures' poses and the previews.
// Returns the number of files written. Throws std::runtime_error naming the
// folder or file that could not be written.
int WriteGallery(const std::filesystem::path& dir, const ArtCatalog& catalog,
                 const GalleryOptions& options = {});

} // namespace content::art
