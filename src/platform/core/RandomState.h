#pragma once
#include <cstdint>

namespace engine {

// The random generator's state of one run (read through Random). A run made
// inside another starts from a copy of the outer one's, so a seed given before
// the game's run is made reaches it, and two runs made one after the other in
// the same outer one draw the same numbers.
struct RandomState {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x01234567u};
};

} // namespace engine
