/*
 * Changes a board cell and tells its listeners. Each setter ends in SetValue or SetSquareType,
 * which store first and call back second, so a listener reads the new value.
 */
#include "model/Square.h"

#include "foundation/EventDispatcher.h"

void Square::SetValue(int value) {
    _value = value;
    OnValueChange();
}

void Square::SetSquareType(Type type) {
    _squareType = type;
    OnTypeChange();
}

void Square::Set(int value, Type type) {
    // The level's listeners run while the cell still has its old state.
    SetValue(value);
    SetSquareType(type);
    EventDispatcher::Instance().Dispatch(EventKey::BOARD_CHANGED);
}

void Square::Set(Type type) {
    SetSquareType(type);
}

void Square::Upgrade() {
    SetValue(_value + 1);
}

std::shared_ptr<Square> Square::Clone() const {
    return std::make_shared<Square>(_value, _squareType);
}

void Square::DoEmpty() {
    SetSquareType(Type::None);
}
void Square::DoActive() {
    SetSquareType(Type::Active);
}
void Square::DoDisable() {
    SetSquareType(Type::Disable);
}
