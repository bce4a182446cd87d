#pragma once
// The physics module's part of a Runtime (engine sources only).
#include <array>
#include <string>
#include <vector>

namespace engine {

class Collider;

struct PhysicsState {
    // Enabled colliders, in the order they were enabled.
    std::vector<Collider*> colliders;
    std::array<std::string, 32> layerNames = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
};

} // namespace engine
