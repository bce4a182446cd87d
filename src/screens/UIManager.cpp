/*
 * Finds the UIManager through GameManager and caches it; a miss is looked up again next time.
 */
#include "screens/UIManager.h"

#include "foundation/GameManager.h"

UIManager* UIManager::Instance() {
    if (instance()) return instance().get();
    GameManager* manager = GameManager::Instance();
    instance() = manager ? manager->GetManager<UIManager>() : nullptr;
    return instance().get();
}
