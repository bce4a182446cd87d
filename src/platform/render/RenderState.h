#pragma once
// The render module's part of a Runtime (engine sources only).
#include "platform/render/EventPump.h"

namespace engine {

struct RenderState {
    EventPump pump;
};

} // namespace engine
