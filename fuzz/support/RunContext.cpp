// The engine's run context of a fuzz target: made before the fuzzer's main and
// kept for the whole process, so every input sees what the last one left, as
// the game's state between two reads.
#include "platform/core/Runtime.h"

namespace {
const engine::Runtime* const g_runtime = new engine::Runtime();
} // namespace
