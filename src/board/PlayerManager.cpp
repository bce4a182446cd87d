/*
 * Finds the shared PlayerManager through the game manager; while none is found, each call looks
 * again.
 */
#include "board/PlayerManager.h"

#include "foundation/GameManager.h"

PlayerManager* PlayerManager::Instance() {
    if (instance()) return instance().get();
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    instance() = manager->GetManager<PlayerManager>();
    return instance().get();
}
