#pragma once

class TransferEffect;
namespace engine {
class GameObject;
}

namespace content::templates {

inline constexpr const char* kTransferEffectPath = "TransferEffect/TransferEffect";
// Above the game's canvas and everything on it.
inline constexpr int kTransferSortingOrder = 1000;

// Registers the transition template under kTransferEffectPath (built on first use).
void RegisterTransferTemplates();

// The transition on a canvas of its own: the cream fade image under the two
// velvet curtain halves, each a skeleton with "in" (closing from its side,
// ease in, 0.45 s) and "out" (a tenth of a second closed, then opening in
// 0.45 s); halves and image inactive.
engine::GameObject* BuildTransferTemplate();

// A copy of the template in the scene. Call it in every scene build: the
// first copy becomes the transition and survives scene loads, later ones
// remove themselves. Returns the copy's component (the instance only for the
// first), null when the template cannot be built.
TransferEffect* CreateTransferEffect();

} // namespace content::templates
