#include "board/Test.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/Game.h"
#include "board/SubGame.h"
#include "model/GameData.h"
#include "model/Square.h"
#include "platform/core/Log.h"

namespace {
// Null, with a warning, when the game, its board or the board's record is absent.
std::shared_ptr<GameData> Running() {
    Game* game = Game::Instance();
    SubGame* board = game ? game->SubGame() : nullptr;
    auto record = board ? board->GameData() : nullptr;
    if (!record) engine::Log::Warning("Test: no running board");
    return record;
}
} // namespace

void Test::AddCoin() {
    if (auto record = Running()) record->AddCoin(SecuredDouble(1e301));
}

// Goes from the highest level down, so with three free cells the pieces are 43, 42 and 41.
void Test::AddPet() {
    if (auto record = Running())
        for (int level = 43; level >= 35; --level)
            record->Add(Square(level, Square::Type::Active));
}

void Test::AddPresident() {
    if (auto record = Running()) record->Add(Square(45, Square::Type::Active));
}

void Test::ShowPet() {
    if (auto record = Running()) engine::Log::Info(std::to_string(record->PetMaxCount()));
}

void Test::AddLevel() {
    if (auto record = Running()) {
        record->level = 13;
        // As much as the record check lets level 13 hold: more would be
        // repaired (and the text as read kept aside) at every read.
        record->currentExp = std::min(99999, record->CurrentExpMax());
        record->Save();
    }
}
