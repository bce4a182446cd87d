#pragma once
#include <memory>
#include <vector>

#include "model/Square.h"
#include "platform/storage/FieldVisitor.h"

// The board: its cells in board order (cell i is element i). It only grows.
class IArray {
  public:
    std::vector<std::shared_ptr<Square>> data;

    IArray() = default;
    explicit IArray(int count) { AddSquare(count); }

    // Appends `count` free cells; the k-th of this call has level k.
    void AddSquare(int count);
    int Length() const { return static_cast<int>(data.size()); }
    int GetSquareCount(Square::Type type) const;
    // Empties every free cell once more, so that each of its listeners is called.
    void ReloadNone();

    void Visit(engine::FieldVisitor& v) { v("data", data); }
};
