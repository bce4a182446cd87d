#pragma once
#include "platform/core/Component.h"

// Developer hooks on the running record: a full purse, high pieces, a level-up.
class Test : public engine::Copyable<Test> {
  public:
    // 1e301 coins.
    void AddCoin();
    // Active pieces of levels 43 down to 35, each on a random free cell while one is left.
    void AddPet();
    // One Active piece of level 45.
    void AddPresident();
    // Writes the number of top-level pieces to the log.
    void ShowPet();
    // Level 13 with as much experience as it holds (99999 at most), saved.
    void AddLevel();
};
