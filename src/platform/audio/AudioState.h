#pragma once
// The audio module's part of a Runtime (engine sources only).

namespace engine {

struct AudioState {};

} // namespace engine
