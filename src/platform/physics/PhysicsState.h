#pragma once
// The physics module's part of a Runtime (engine sources only).

namespace engine {

struct PhysicsState {};

} // namespace engine
