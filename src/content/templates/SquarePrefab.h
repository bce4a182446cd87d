#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace content::templates {

// Where the cell template is registered.
inline constexpr const char* kSquarePrefabPath = "Board/SquarePrefab";

// Sorting orders of a cell's parts: the tile at the back, the piece (see
// PresidentPrefabs.h) above it, the name plate and its labels over every
// piece (a tall hat of the cell below stays behind the plate), the income
// label over everything on the board.
inline constexpr int kTileSortingOrder = 0;
inline constexpr int kPlateSortingOrder = 22;
inline constexpr int kPlateTextSortingOrder = 23;
inline constexpr int kBonusSortingOrder = 30;

// The template of one board cell (one cell is 2.4 × 3.2 units): the tile, the
// piece's parent with the feet on the tile, the name plate (number disc and
// name) under it, the income label template above the piece, and a collider
// over the whole cell on the character layer. Pictures are set by the view
// when it draws its cell.
engine::GameObject* BuildSquarePrefab();

} // namespace content::templates
