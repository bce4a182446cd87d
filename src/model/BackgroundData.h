#pragma once
#include <string>

// One area of a theme: the pictures of the board while the highest piece is
// within [min, max]. Pictures and templates are ids the content code resolves.
class BackgroundData {
  public:
    // Scene background template.
    std::string bg;
    // Picture of every board cell.
    std::string squareBg;
    // Picture of the board.
    std::string boardBg;
    // Badge shown by the new-area popup.
    std::string logo;
    int min = 0;
    int max = 0;
    // Display name of the area and a parameter of its procedural art.
    std::string name;
    std::string mood;

    bool Matches(int level) const { return min <= level && level <= max; }
};
