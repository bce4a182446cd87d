#pragma once
#include <climits>

// The physics layers of the board: the cells' colliders and the surface the
// dragged piece slides on. The scene names them; the controller's masks and
// the templates use these numbers.
namespace BoardLayers {
inline constexpr int Character = 8;
inline constexpr int Ground = 9;
inline constexpr const char* CharacterName = "Character";
inline constexpr const char* GroundName = "Ground";
// The sorting order of the piece a finger holds: over everything the board
// and the interface draw (the interface's canvases come just below it).
inline constexpr int DraggedSortingOrder = INT_MAX;
} // namespace BoardLayers
