#pragma once
#include <string>
#include <vector>

class GameData;

// The one check a progress record passes when it is read back from the store,
// before anything uses it. Whatever the text held, the record that comes out
// is one the game can play, price and save:
// - a piece level (Active or Disable cell) outside [0, levelCount - 1] is clamped into it;
// - a cell of an unknown state becomes a free cell;
// - a board of other than GameData::kCellCount cells is cut, or filled with free cells;
// - non-finite or negative coins read as 0;
// - the player level and experience are kept where their threshold and reward are finite;
// - each upgrade level is kept at most at the first level its price formula cannot price
//   (the level a purchase of the last priced one leads to), the character level within the levels.
// A record the game wrote itself passes unchanged; checking a checked record changes nothing.
struct RecordRepair {
    std::string field;  // e.g. "board.data[3]._squareType", "coin"
    std::string detail; // what was found and what it became
};

std::vector<RecordRepair> CheckRecord(GameData& record, int levelCount);

// Upper bounds of the levels, as CheckRecord keeps them.
int MaxPlayerLevel();
int MaxTimeLevel();
int MaxIncomeLevel();
