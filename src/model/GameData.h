#pragma once
#include <cstddef>
#include <memory>

#include "foundation/SecuredDouble.h"
#include "model/IArray.h"
#include "platform/storage/FieldVisitor.h"

// One theme's saved progress and every rule that changes it. N below is the
// number of piece levels of the current theme; its top level is N - 1.
//
// Saving: every operation that changes the board or an upgrade level writes
// the whole record under the current theme's key at once; coin and experience
// changes wait for the next such operation.
class GameData {
  public:
    // Cells of a board.
    static constexpr std::size_t kCellCount = 16;

    // Serialised fields, in this order.
    std::shared_ptr<IArray> board;
    int level = 0;
    int currentExp = 0;
    int timeLevel = 0;
    int characterLevel = 0;
    SecuredDouble coin; // key 0, masked 0: no coins
    int incomeLevel = 0;

    GameData();
    explicit GameData(std::shared_ptr<IArray> board);

    // Highest level among Active and Disable cells; 0 when there is none.
    int ValueMax() const;
    // ValueMax - 7 clamped to [0, N - 1].
    int ValueFree() const;
    // Cells of any state whose level is N - 1.
    int PetMaxCount() const;
    int CurrentExpMax() const;
    float TimeOffset() const;
    SecuredDouble CostTime() const;
    SecuredDouble CostCharacter() const;
    SecuredDouble CostIncome() const;
    int CharacterIndex() const;
    bool CharacterMax() const;
    const SecuredDouble& Coin() const { return coin; }
    // Stores the amount and raises OnCoinChanged with a copy of it. An amount
    // beyond the largest finite one is held at that (logged the first time in
    // a run); one that is not a number leaves the coins as they are.
    void SetCoin(const SecuredDouble& value);
    bool BoardFull() const;
    // Coins the whole board earns per income tick.
    SecuredDouble BonusAll() const;

    // Spawns a piece of level characterLevel on a random free cell; null when the board is full. Saves.
    std::shared_ptr<Square> CreateRandom();
    // Puts `square`'s level and state on a random free cell (not `square` itself). Saves.
    std::shared_ptr<Square> Add(const Square& square);
    void Merge(const std::shared_ptr<Square>& main, const std::shared_ptr<Square>& support);
    void Move(const std::shared_ptr<Square>& main, const std::shared_ptr<Square>& support);
    // Swaps two Active pieces of different levels.
    void Convert(const std::shared_ptr<Square>& main, const std::shared_ptr<Square>& support);
    void ResetSquare(const std::shared_ptr<Square>& square);
    void Active(const std::shared_ptr<Square>& square);
    void ExtendBoard();

    void AddExp(int value);
    void AddCoin(const SecuredDouble& value);
    // Subtracts without a test: the amount can become negative.
    void SpendCoin(const SecuredDouble& value);
    // Subtracts when there are enough coins.
    bool SpentCoin(const SecuredDouble& value);
    bool EnoughCoin(const SecuredDouble& value) const;

    bool UpgradeTime();
    bool UpgradeCharacter();
    bool UpgradeIncome();

    void Initialize() {}
    // A new record sharing this record's board, every other field at its default.
    std::shared_ptr<GameData> Clone() const;
    // Writes this record as the current theme's record, at once.
    void Save() const;

    void Visit(engine::FieldVisitor& v) {
        v("board", board);
        v("level", level);
        v("currentExp", currentExp);
        v("timeLevel", timeLevel);
        v("characterLevel", characterLevel);
        v("coin", coin);
        v("incomeLevel", incomeLevel);
    }

  private:
    std::shared_ptr<Square> RandomFreeCell() const;
};
