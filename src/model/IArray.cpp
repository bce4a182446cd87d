/*
 * Grows the shared cell list and walks it; GetSquareCount tallies matching cells in one pass, and
 * an empty board yields 0.
 */
#include "model/IArray.h"

void IArray::AddSquare(int count) {
    for (int k = 0; k < count; ++k)
        data.push_back(std::make_shared<Square>(k, Square::Type::None));
}

int IArray::GetSquareCount(Square::Type type) const {
    int n = 0;
    for (const auto& cell : data)
        n += cell->SquareType() == type ? 1 : 0;
    return n;
}

void IArray::ReloadNone() {
    for (const auto& cell : data)
        if (cell->IsEmpty()) cell->DoEmpty();
}
