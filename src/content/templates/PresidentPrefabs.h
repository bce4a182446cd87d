#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class SkeletonData;
} // namespace engine
namespace content::art {
class ArtLibrary;
struct PresidentRig;
} // namespace content::art

namespace content::templates {

// How many figure templates stay built at once; the oldest built goes first.
// Copies on the board and in popups are unaffected: they hold their own pictures.
inline constexpr std::size_t kKeptFigureTemplates = 8;

// Sorting order of a piece on the board; the dragged copy draws one above.
inline constexpr int kPresidentSortingOrder = 20;

// The skeleton of one president: the rig's bones, one slot per part in draw
// order showing that part's picture, and the animations "idle" (a gentle
// breathing bob) and "idle_blink" (the same with the eyes closed briefly).
// Positions are in world units: `pixelsPerUnit` rig pixels make one unit.
// The parts are regions of one picture of the figure, so a figure draws in one
// batch. With the content's own library that picture is the content's sprite
// "president/<theme>/<level>/atlas" (shared with every figure showing it, kept
// within its budget); with another library it is a copy of its own.
std::shared_ptr<engine::SkeletonData> BuildPresidentSkeleton(content::art::ArtLibrary& art,
                                                             const content::art::PresidentRig& rig,
                                                             const std::string& name, float pixelsPerUnit);

// The template of one piece: a figure standing with its feet on the object's
// origin, playing "idle" in a loop until told otherwise.
engine::GameObject* BuildPresidentPrefab(content::art::ArtLibrary& art, const std::string& themeId,
                                         int level);

// Registers a lazy template builder for every piece level of every theme,
// under the piece's `prefab` id from the theme registry, so a figure is drawn
// the first time a board or a popup asks for it. `art` must outlive the
// resources' use of the builders.
// Templates are kept for the kKeptFigureTemplates most recently built figures;
// the others are built again when next asked for.
void RegisterPresidentPrefabs(content::art::ArtLibrary& art);

// Destroys the figure templates built except those of `levels` (sorted) of the
// theme `themeId` (the board's); the others are built again when next asked for.
void KeepPresidentPrefabsFor(const std::string& themeId, const std::vector<int>& levels);

// Destroys every figure template built and forgets the rigs (the end of a run).
void ReleasePresidentPrefabs();
// Figure templates alive now.
std::size_t BuiltPresidentPrefabs();

} // namespace content::templates
