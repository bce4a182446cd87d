/*
 * Applies the rules of the game to one record: spawning, merging, moving and swapping pieces,
 * earning experience and paying for upgrades. Coin changes made here pass through SetCoin, which
 * filters the amount and announces it; a purchase tests and pays through SpentCoin before its
 * level rises. Prices and rewards come from Logic, the number of piece levels from the current
 * theme. Board operations finish with Save, while listeners learn of changes through
 * EventDispatcher.
 */
#include "model/GameData.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "foundation/EventDispatcher.h"
#include "foundation/GameServices.h"
#include "model/Logic.h"
#include "model/RecordCheck.h"
#include "model/ThemeResource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

int LevelCount() {
    // Asked anew at each call, so the limits that depend on it follow the theme current at that
    // moment.
    return ThemeResource::Require().AnimalCount();
}

// Lower bound first, then upper, so an empty range [0, -1] gives -1 as the theme code expects.
int ClampLevel(int value, int lo, int hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

void Raise(EventKey key) {
    EventDispatcher::Instance().Dispatch(key);
}

} // namespace

GameData::GameData() : board(std::make_shared<IArray>(16)) {}

GameData::GameData(std::shared_ptr<IArray> board) : board(std::move(board)) {}

int GameData::ValueMax() const {
    bool any = false;
    int best = INT_MIN;
    for (const auto& cell : board->data) {
        if (!cell->CanShowModel()) continue;
        any = true;
        best = std::max(best, cell->Value());
    }
    return any ? std::max(best, 0) : 0;
}

int GameData::ValueFree() const {
    // With 10 levels, a highest piece of 9 gives 2; a highest piece of 5 would give -2 and is
    // raised to 0.
    return ClampLevel(ValueMax() - 7, 0, LevelCount() - 1);
}

int GameData::PetMaxCount() const {
    const int top = LevelCount() - 1;
    return static_cast<int>(std::count_if(board->data.begin(), board->data.end(),
                                          [top](const auto& cell) { return cell->Value() == top; }));
}

int GameData::CurrentExpMax() const {
    // Truncation toward zero, saturating as the engine's float-to-int conversion does.
    const float max = Logic::ExpMax(level);
    // The negated test also catches NaN. With 5 * 2^level, level 28 gives 1342177280 and is
    // converted; level 29 gives 2684354560, past the int range, and returns INT_MAX.
    if (!(max < 2147483648.0f)) return INT_MAX;
    return static_cast<int>(max);
}

float GameData::TimeOffset() const {
    return Logic::GetTime(timeLevel);
}
SecuredDouble GameData::CostTime() const {
    return Logic::GetCostTime(timeLevel);
}
SecuredDouble GameData::CostCharacter() const {
    return Logic::GetCostCharacter(characterLevel);
}
SecuredDouble GameData::CostIncome() const {
    return Logic::GetCostIncome(incomeLevel);
}
int GameData::CharacterIndex() const {
    return ClampLevel(characterLevel, 0, LevelCount() - 1);
}
bool GameData::CharacterMax() const {
    // Any level at or above the top counts, so a record whose level exceeds the theme's range
    // cannot be upgraded either.
    return characterLevel >= LevelCount() - 1;
}

void GameData::SetCoin(const SecuredDouble& value) {
    const double amount = value.Value();
    // Tested first because a stored NaN would fail every later price comparison, and no purchase
    // could succeed again.
    if (std::isnan(amount)) {
        engine::Log::Warning(fmt::format("A coin amount that is not a number was refused; the coins stay at {}",
                                         coin.Value()));
        return;
    }
    // DBL_MAX itself takes this branch too; copysign keeps the direction, so minus infinity is
    // held at -DBL_MAX.
    if (std::isinf(amount) || std::fabs(amount) == DBL_MAX) {
        const double held = std::copysign(DBL_MAX, amount);
        // Once a run: a board at the limit reaches it again after every purchase.
        struct Said {
            bool once = false;
        };
        if (!std::exchange(GameServices::Current().Get<Said>().once, true))
            engine::Log::Warning(fmt::format("The coins reached the largest amount the game can hold ({}); "
                                             "they stay there",
                                             held));
        coin = SecuredDouble(held);
    } else {
        coin = value;
    }
    EventDispatcher::Instance().Dispatch(EventKey::OnCoinChanged, SecuredDouble(coin));
}

bool GameData::BoardFull() const {
    return std::none_of(board->data.begin(), board->data.end(),
                        [](const auto& cell) { return cell->IsEmpty(); });
}

SecuredDouble GameData::BonusAll() const {
    // Levels are added up before the multiplier applies: pieces of level 0 and 1 give 7 + 21 = 28,
    // and income level 1 makes that 30.8.
    double sum = 0;
    for (const auto& cell : board->data)
        if (cell->CanShowModel()) sum = sum + Logic::GetCharacterBonus(cell->Value()).Value();
    return SecuredDouble(sum * Logic::GetRatioIncome(incomeLevel).Value());
}

std::shared_ptr<Square> GameData::RandomFreeCell() const {
    std::vector<std::shared_ptr<Square>> free;
    for (const auto& cell : board->data)
        if (cell->IsEmpty()) free.push_back(cell);
    // An empty list has no valid index to draw. Below, the index stays in bounds because the upper
    // limit of Range is taken as exclusive.
    if (free.empty()) return nullptr;
    return free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

std::shared_ptr<Square> GameData::CreateRandom() {
    auto cell = RandomFreeCell();
    if (cell) cell->Set(characterLevel, Square::Type::Active);
    Save();
    return cell;
}

std::shared_ptr<Square> GameData::Add(const Square& square) {
    auto cell = RandomFreeCell();
    if (cell) cell->Set(square.Value(), square.SquareType());
    Save();
    return cell;
}

void GameData::Merge(const std::shared_ptr<Square>& main, const std::shared_ptr<Square>& support) {
    // Merging a cell with itself would upgrade the piece and then empty it. This return and the
    // next one skip Save, whereas a pair that merely does not match still reaches it.
    if (main == support) return;
    if (main->Value() + 1 == LevelCount()) return;
    if (support->IsActive() && main->IsActive() && support->Value() == main->Value()) {
        // Must precede Upgrade, while main still has the shared level: two pieces of level 3 earn
        // 4 experience. Its events therefore go out before the board changes, DO_MERGE after.
        AddExp(main->Value() + 1);
        main->Upgrade();
        support->DoEmpty();
        EventDispatcher::Instance().Dispatch(EventKey::DO_MERGE, main);
    }
    Save();
}

void GameData::Move(const std::shared_ptr<Square>& main, const std::shared_ptr<Square>& support) {
    if (main == support) return;
    if (support->IsActive() && main->IsEmpty()) {
        main->Set(support->Value(), support->SquareType());
        support->DoEmpty();
    }
    Save();
}

void GameData::Convert(const std::shared_ptr<Square>& main, const std::shared_ptr<Square>& support) {
    if (main == support) return;
    if (main->IsActive() && support->IsActive() && main->Value() != support->Value()) {
        // Kept aside because the next Set overwrites main before support receives its old
        // contents.
        const int value = main->Value();
        const Square::Type type = main->SquareType();
        main->Set(support->Value(), support->SquareType());
        support->Set(value, type);
    }
    Save();
}

void GameData::ResetSquare(const std::shared_ptr<Square>& square) {
    if (square->IsActive()) square->Set(0, Square::Type::None);
    Save();
}

void GameData::Active(const std::shared_ptr<Square>& square) {
    if (square->IsDisable()) square->DoActive();
    Save();
}

void GameData::ExtendBoard() {
    board->data.push_back(std::make_shared<Square>(0, Square::Type::None));
    Save();
}

void GameData::AddExp(int value) {
    // Summed wide: near the top threshold the sum could pass the 32-bit range.
    const long long sum = static_cast<long long>(currentExp) + value;
    const int threshold = CurrentExpMax();
    // Experience above the threshold is dropped, and one call gains at most one level: at
    // threshold 5, 3 + 4 is cut to 5, then the level rises and the bar restarts at 0, not 2.
    currentExp = static_cast<int>(std::clamp<long long>(sum, 0, threshold));
    // The last level keeps its full bar: beyond it the threshold and the reward overflow.
    if (currentExp >= threshold && level < MaxPlayerLevel()) {
        level += 1;
        currentExp = 0;
        Raise(EventKey::LEVEL_CHANGED);
    }
    Raise(EventKey::EXP_CHANGED);
}

void GameData::AddCoin(const SecuredDouble& value) {
    SetCoin(SecuredDouble(value.Value() + coin.Value()));
}

void GameData::SpendCoin(const SecuredDouble& value) {
    SetCoin(SecuredDouble(coin.Value() - value.Value()));
}

bool GameData::SpentCoin(const SecuredDouble& value) {
    // Written as a negation so that a NaN on either side refuses the purchase.
    if (!(coin.Value() >= value.Value())) return false;
    SetCoin(SecuredDouble(coin.Value() - value.Value()));
    return true;
}

bool GameData::EnoughCoin(const SecuredDouble& value) const {
    return coin.Value() >= value.Value();
}

bool GameData::UpgradeTime() {
    // The price is that of the level being left, and OnCoinChanged goes out while timeLevel still
    // has its old value.
    if (!SpentCoin(Logic::GetCostTime(timeLevel))) return false;
    timeLevel += 1;
    Save();
    Raise(EventKey::TIME_UPGRADE);
    return true;
}

bool GameData::UpgradeCharacter() {
    // Comes before the payment, so that no coins are taken at the top level.
    if (CharacterMax()) return false;
    if (!SpentCoin(Logic::GetCostCharacter(characterLevel))) return false;
    characterLevel += 1;
    // Lifts weaker pieces to the new minimum: on reaching level 3, pieces of level 0 to 2 become 3
    // and a piece of level 5 stays.
    for (const auto& cell : board->data)
        if (cell->CanShowModel() && cell->Value() < characterLevel) cell->SetValue(characterLevel);
    Raise(EventKey::CHARACTER_UPGRADE);
    Save();
    return true;
}

bool GameData::UpgradeIncome() {
    if (!SpentCoin(Logic::GetCostIncome(incomeLevel))) return false;
    incomeLevel += 1;
    Save();
    Raise(EventKey::INCOME_UPGRADE);
    return true;
}

std::shared_ptr<GameData> GameData::Clone() const {
    // Piece changes made through either record show in both. Calling Save on the clone would store
    // its default levels and coins with the shared board.
    return std::make_shared<GameData>(board);
}

void GameData::Save() const {
    // The record holds no link to its theme: a call made after a theme switch writes to the newly
    // current one.
    ThemeResource::Require().CurrentTheme()->SetGameData(*this);
}
