/*
 * Waits in a routine begun at Start, then destroys the whole object.
 */
#include "board/effects/DestroyWithTime.h"

#include "platform/core/GameObject.h"

void DestroyWithTime::Start() {
    StartRoutine(DestroyLater());
}

engine::Routine DestroyWithTime::DestroyLater() {
    co_await engine::Seconds{time};
    engine::Destroy(gameObject());
}
