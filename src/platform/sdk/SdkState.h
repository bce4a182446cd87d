#pragma once
// The sdk module's part of a Runtime (engine sources only).

namespace engine {

struct SdkState {};

} // namespace engine
