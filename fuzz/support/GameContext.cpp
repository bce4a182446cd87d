// The run context and the game's services of a fuzz target that reads game
// state: made before the fuzzer's main and kept for the whole process, so every
// input sees what the last one left, as the game's state between two reads.
#include "foundation/GameServices.h"
#include "platform/core/Runtime.h"

namespace {
const engine::Runtime* const g_runtime = new engine::Runtime();
const GameServices* const g_services = new GameServices();
} // namespace
