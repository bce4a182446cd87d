/*
 * Switches an object off, then hands it to the engine for destruction; null is ignored.
 */
#include "foundation/SingletonMono.h"

namespace singleton_detail {
void RetireDuplicate(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(false);
    engine::Destroy(go);
}
} // namespace singleton_detail
