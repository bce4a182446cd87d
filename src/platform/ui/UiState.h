#pragma once
// The ui module's part of a Runtime (engine sources only).

namespace engine {

struct UiState {};

} // namespace engine
