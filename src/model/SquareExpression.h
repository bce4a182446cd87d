#pragma once
#include <string>

// One piece level of a theme: the president shown at that level. Pictures and
// models are ids the content code resolves.
class SquareExpression {
  public:
    std::string name;
    // Short line shown with the name (years in office); may be empty.
    std::string info;
    // Animated model template of the piece.
    std::string prefab;
    // Flat portrait.
    std::string icon;

    // Position of this very record in the current theme's list of levels; -1
    // when the current theme does not hold it.
    int Index() const;
};
