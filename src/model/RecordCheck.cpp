/*
 * Repairs a progress record in place and returns one entry per reported change. The board is
 * brought to its fixed size and its cells corrected first, then coins and levels are bounded. The
 * level limits are not constants: each is found by searching the game's own formulas for the first
 * level without a finite result, so they follow when a formula changes.
 */
#include "model/RecordCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "model/GameData.h"
#include "model/Logic.h"

namespace {

// The first level whose value `f` cannot give as a finite number (searched
// once; every formula grows with the level).
template <class F> int FirstUnpriced(F f) {
    // Doubles hi until f fails there, with lo on the last level that passed; level 0 is assumed
    // finite. If f first fails at 700, this stops with lo = 512 and hi = 1024. The search ends at
    // 1 << 20, which is returned when no lower level fails.
    int lo = 0, hi = 1;
    while (hi < (1 << 20) && std::isfinite(static_cast<double>(f(hi)))) {
        lo = hi;
        hi *= 2;
    }
    // Halves the gap while lo stays finite and hi stays the failing level or the cap, so they end
    // next to each other.
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (std::isfinite(static_cast<double>(f(mid))) ? lo : hi) = mid;
    }
    return hi;
}

bool KnownType(Square::Type type) {
    switch (type) {
    case Square::Type::None:
    case Square::Type::Active:
    case Square::Type::Disable:
    case Square::Type::Box:
        return true;
    }
    return false;
}

void ClampField(std::vector<RecordRepair>& out, const char* field, int& value, int lo, int hi) {
    const int was = value;
    value = std::clamp(value, lo, hi);
    if (value != was) out.push_back({field, fmt::format("{} is outside {}..{}, now {}", was, lo, hi, value)});
}

} // namespace

int MaxPlayerLevel() {
    // Beyond it the experience threshold and the level-up reward overflow.
    static const int max = std::min(FirstUnpriced([](int l) { return Logic::ExpMax(l); }),
                                    FirstUnpriced([](int l) { return Logic::GetLevelUpBonus(l).Value(); })) -
                           1;
    return max;
}

// No 1 is subtracted: if 700 is the first level without a price, buying at 699 still leads to 700,
// which must stay valid.
int MaxTimeLevel() {
    static const int max = FirstUnpriced([](int l) { return Logic::GetCostTime(l).Value(); });
    return max;
}

// The cost may be unpriced at the top level, but the ratio must be finite there, hence the 1 taken
// from the ratio's side only.
int MaxIncomeLevel() {
    static const int max = std::min(FirstUnpriced([](int l) { return Logic::GetCostIncome(l).Value(); }),
                                    FirstUnpriced([](int l) { return Logic::GetRatioIncome(l).Value(); }) - 1);
    return max;
}

std::vector<RecordRepair> CheckRecord(GameData& record, int levelCount) {
    std::vector<RecordRepair> out;
    if (!record.board) record.board = std::make_shared<IArray>();
    auto& cells = record.board->data;
    // Taken before any resize, so the messages give the size as read.
    const std::size_t count = cells.size();
    if (count > GameData::kCellCount) {
        cells.resize(GameData::kCellCount);
        out.push_back({"board.data", fmt::format("{} cells, cut to {}", count, GameData::kCellCount)});
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A null cell is replaced without a repair entry.
        if (!cells[i]) cells[i] = std::make_shared<Square>(0, Square::Type::None);
        Square& cell = *cells[i];
        if (!KnownType(cell.SquareType())) {
            out.push_back({fmt::format("board.data[{}]._squareType", i),
                           fmt::format("unknown state {}, now a free cell", static_cast<int>(cell.SquareType()))});
            cell.SetSquareType(Square::Type::None);
        }
        const int top = std::max(levelCount - 1, 0);
        // Free and box cells keep whatever level they hold, since it has no meaning there.
        if (cell.CanShowModel() && (cell.Value() < 0 || cell.Value() > top)) {
            out.push_back({fmt::format("board.data[{}]._value", i),
                           fmt::format("{} is outside 0..{}, now {}", cell.Value(), top,
                                       std::clamp(cell.Value(), 0, top))});
            cell.SetValue(std::clamp(cell.Value(), 0, top));
        }
    }
    if (count < GameData::kCellCount) {
        while (cells.size() < GameData::kCellCount)
            cells.push_back(std::make_shared<Square>(0, Square::Type::None));
        out.push_back({"board.data", fmt::format("{} cells, filled to {} with free cells", count,
                                                 GameData::kCellCount)});
    }

    // The finite test catches NaN, which the comparison with 0 would let through.
    if (const double coins = record.coin.Value(); !std::isfinite(coins) || coins < 0) {
        out.push_back({"coin", fmt::format("{} is not an amount, now 0", coins)});
        record.coin = SecuredDouble(0.0);
    }
    // The level goes first, so that CurrentExpMax() is asked of a record whose level is already in
    // range.
    ClampField(out, "level", record.level, 0, MaxPlayerLevel());
    ClampField(out, "currentExp", record.currentExp, 0, record.CurrentExpMax());
    ClampField(out, "timeLevel", record.timeLevel, 0, MaxTimeLevel());
    ClampField(out, "characterLevel", record.characterLevel, 0, std::max(levelCount - 1, 0));
    ClampField(out, "incomeLevel", record.incomeLevel, 0, MaxIncomeLevel());
    return out;
}
