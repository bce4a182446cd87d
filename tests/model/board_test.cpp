/*
 * Checks the board's cells and the array that holds them: which callbacks a change calls, what a
 * copy or a JSON round trip keeps, and how new cells are numbered. A Watcher attached to a cell
 * appends a short mark per callback, so one string comparison covers both the values and their
 * order. EventLog counts BOARD_CHANGED apart from that, which tells the calls that raise the board
 * event from those that just notify the cell's own listeners.
 */
#include <string>

#include <gtest/gtest.h>

#include "model/IArray.h"
#include "model/ModelTestUtil.h"
#include "platform/storage/Json.h"

namespace {

using Type = Square::Type;

// Listens to both callbacks of a cell and records what it saw.
struct Watcher {
    std::string seen;
    // Must be set before a callback runs, as both handlers read the cell through it.
    const Square* cell = nullptr;
    void OnValue() { seen.append("v").append(std::to_string(cell->Value())); }
    void OnType() { seen.append("t").append(std::to_string(static_cast<int>(cell->SquareType()))); }
    void Attach(Square& s) {
        cell = &s;
        s.OnValueChange.Add(this, &Watcher::OnValue);
        s.OnTypeChange.Add(this, &Watcher::OnType);
    }
};

TEST(Square, OperationsCallTheirCallbacksLevelFirst) {
    EventLog events({EventKey::BOARD_CHANGED});
    Square s(4, Type::Active);
    Watcher w;
    w.Attach(s);

    s.Set(4, Type::Active); // unchanged: still calls both and raises the event
    EXPECT_EQ(w.seen, "v4t1");
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), 1);

    w.seen.clear();
    s.Upgrade();
    s.DoEmpty();
    s.DoDisable();
    s.DoActive();
    s.Set(Type::Box);
    s.SetValue(9);
    // Upgrade lifts 4 to 5, the four state changes give 0, 2, 1 and 3, and SetValue gives 9. The
    // event count stays at 1: of these calls, just the earlier two-argument Set raised it.
    EXPECT_EQ(w.seen, "v5t0t2t1t3v9");
    EXPECT_EQ(events.Count(EventKey::BOARD_CHANGED), 1);
    // Emptying keeps the level.
    s.DoEmpty();
    EXPECT_EQ(s.Value(), 9);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Square, StatePredicatesAndCloneEqual) {
    const std::pair<Type, std::string> cases[] = {{Type::None, "empty"},
                                                  {Type::Active, "active model"},
                                                  {Type::Disable, "disable model"},
                                                  {Type::Box, "box"}};
    for (const auto& [type, expected] : cases) {
        Square s(2, type);
        std::string got;
        // Joining the answers into one string proves that a single state holds at a time, as a
        // second true predicate would lengthen the text.
        if (s.IsEmpty()) got += "empty";
        if (s.IsActive()) got += "active";
        if (s.IsDisable()) got += "disable";
        if (s.IsBox()) got += "box";
        if (s.CanShowModel()) got += " model";
        EXPECT_EQ(got, expected);
    }
    Square s(3, Type::Disable);
    Watcher w;
    w.Attach(s);
    auto copy = s.Clone();
    EXPECT_TRUE(copy->Equal(s));
    EXPECT_TRUE(copy->OnValueChange.Empty());
    EXPECT_FALSE(copy->Equal(Square(3, Type::Active)));
    EXPECT_FALSE(copy->Equal(Square(2, Type::Disable)));
}

TEST(Square, CallbackIdentityIsTargetAndMethod) {
    Square s;
    Watcher a, b;
    // Set by hand because Attach would also register the callbacks, and this test counts its own
    // registrations.
    a.cell = b.cell = &s;
    s.OnValueChange.Add(&a, &Watcher::OnValue);
    s.OnValueChange.Add(&a, &Watcher::OnValue);
    s.OnValueChange.Add(&b, &Watcher::OnValue);
    s.SetValue(1);
    // The repeated Add of the same pair has no effect, so one change leaves one entry.
    EXPECT_EQ(a.seen, "v1");
    EXPECT_EQ(b.seen, "v1");
    s.OnValueChange.Remove(&a, &Watcher::OnValue);
    s.SetValue(2);
    EXPECT_EQ(a.seen, "v1");
    EXPECT_EQ(b.seen, "v1v2");
}

TEST(IArray, FreshBoardAndAppendedCells) {
    IArray board(16);
    ASSERT_EQ(board.Length(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(board.data[i]->Value(), i);
        EXPECT_TRUE(board.data[i]->IsEmpty());
    }
    board.AddSquare(2);
    ASSERT_EQ(board.Length(), 18);
    // Appended cells are numbered from 0 again, not onward from 16.
    EXPECT_EQ(board.data[16]->Value(), 0);
    EXPECT_EQ(board.data[17]->Value(), 1);
    board.data[3]->Set(1, Type::Active);
    board.data[4]->Set(1, Type::Box);
    // 18 cells less one active and one box.
    EXPECT_EQ(board.GetSquareCount(Type::None), 16);
    EXPECT_EQ(board.GetSquareCount(Type::Box), 1);

    Watcher w;
    w.Attach(*board.data[0]);
    Watcher active;
    active.Attach(*board.data[3]);
    board.ReloadNone();
    // The free cell gets its type callback without a value callback; the active cell gets neither.
    EXPECT_EQ(w.seen, "t0");
    EXPECT_EQ(active.seen, "");
}

TEST(IArray, SerialisedFormHoldsOnlyLevelAndState) {
    IArray board(2);
    board.data[1]->Set(5, Type::Disable);
    Watcher w;
    w.Attach(*board.data[1]);
    const std::string text = engine::ToJsonText(board);
    EXPECT_EQ(text, R"({"data":[{"_value":0,"_squareType":0},{"_value":5,"_squareType":2}]})");
    auto back = engine::FromJsonText<IArray>(text);
    ASSERT_EQ(back.Length(), 2);
    EXPECT_TRUE(back.data[1]->Equal(*board.data[1]));
    EXPECT_TRUE(back.data[1]->OnValueChange.Empty());
    // A null cell reads as a fresh free cell rather than a hole in the board.
    auto holed = engine::FromJsonText<IArray>(R"({"data":[null,{"_value":2}]})");
    ASSERT_EQ(holed.Length(), 2);
    ASSERT_NE(holed.data[0], nullptr);
    EXPECT_TRUE(holed.data[0]->IsEmpty());
}

} // namespace
