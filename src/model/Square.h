#pragma once
#include <cstdint>
#include <memory>

#include "model/Multicast.h"
#include "platform/storage/FieldVisitor.h"

// One board cell: a piece level and a state. Its place in the board's list is
// its identity. Cells are shared (std::shared_ptr) by the board, its views and
// any routine that keeps one across frames; the DO_MERGE event carries the
// cell as a std::shared_ptr<Square>.
class Square {
  public:
    enum class Type : std::int32_t {
        None = 0,    // free: no piece; the level it kept carries no meaning
        Active = 1,  // a live piece
        Disable = 2, // a hidden piece that cannot be picked up, but earns and counts
        Box = 3,     // occupied without a piece
    };

    // Called after every change of the level / of the state.
    Multicast OnValueChange;
    Multicast OnTypeChange;

    Square() = default;
    Square(int value, Type type) : _value(value), _squareType(type) {}

    int Value() const { return _value; }
    void SetValue(int value);
    Type SquareType() const { return _squareType; }
    void SetSquareType(Type type);

    bool IsEmpty() const { return _squareType == Type::None; }
    bool IsActive() const { return _squareType == Type::Active; }
    bool IsDisable() const { return _squareType == Type::Disable; }
    bool IsBox() const { return _squareType == Type::Box; }
    bool CanShowModel() const { return IsActive() || IsDisable(); }

    // Level then state, each with its callback, then BOARD_CHANGED (even when nothing changed).
    void Set(int value, Type type);
    // State only, with its callback; no event.
    void Set(Type type);
    void Upgrade();
    // Same level and state, no listeners.
    std::shared_ptr<Square> Clone() const;
    void DoEmpty();
    void DoActive();
    void DoDisable();
    bool Equal(const Square& square) const {
        return _value == square._value && _squareType == square._squareType;
    }

    void Visit(engine::FieldVisitor& v) {
        v("_value", _value);
        v("_squareType", _squareType);
    }

  private:
    std::int32_t _value = 0;
    Type _squareType = Type::None;
};
