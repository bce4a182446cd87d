#pragma once
// The anim module's part of a Runtime (engine sources only).

namespace engine {

struct AnimState {};

} // namespace engine
