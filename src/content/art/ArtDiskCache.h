#pragma once
// How the art library's drawings are kept in the picture cache on disk: the
// key that names what drew them, and a figure (its rig and parts) as one entry.
#include <optional>
#include <string>

#include "platform/storage/PictureCache.h"

namespace content::art {

struct ArtCatalog;
struct PresidentModel;

// Everything the pixels depend on besides the picture's id: the art code
// (a digest of its sources made by the build), the catalog, the scale, the
// drawing libraries' versions and the font file. A folder name.
std::string ArtCacheKey(const ArtCatalog& catalog, double scale);

engine::PictureCache::Entry FigureEntry(const PresidentModel& model);
// None when the entry does not read as a figure.
std::optional<PresidentModel> FigureFromEntry(engine::PictureCache::Entry entry);

} // namespace content::art
