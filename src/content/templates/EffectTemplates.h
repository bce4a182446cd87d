#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class EffectMerch;

namespace content::templates {

// Ids of the reward effects (what assets/game_resource.json names).
inline constexpr const char* kStarEffectId = "effect/star";
inline constexpr const char* kMoneyEffectId = "effect/money";
inline constexpr const char* kUpgradeEffectId = "effect/upgrade";
inline constexpr const char* kNewCharacterEffectId = "effect/newcharacter";

// Registers the four reward effects as lazily built templates under the ids
// the loaded GameResource names (the ids above when it is not loaded), and
// the physics layer their goals use. Needs the content assets for the
// pictures and the hit sound, when first built.
//
//   star         the merge's burst at the cell: flash, ring, sparkles and
//                stars that swirl to the target given to its EffectController
//                (stored inactive: the merge effect activates its copy)
//   money        coins bursting from where it is made (the world's centre,
//                the middle of the screen), flying to its EffectController's
//                target, with rays and sparkles
//   upgrade      ring, sparkles and a fountain of stars where it is placed
//   newcharacter a puff of smoke, a ring and sparkles over a cell
//
// The star, money and upgrade bursts draw over the interface; the new piece's
// puff draws over the board only. An effect placed on an interface element
// belongs at EffectSpace::WorldPoint of that element.
void RegisterEffectTemplates();

// A new template for one of the ids above, null for any other id.
engine::GameObject* BuildEffectTemplate(const std::string& id);

// The merge effect object of the game scene (one per scene): the two holders
// of the sliding copies, the slide's timing and the offset of the cell
// template's piece. `effectTarget` (the HUD's level badge) may also be set on
// the result later.
EffectMerch* BuildMergeEffect(engine::Transform* effectTarget = nullptr);

} // namespace content::templates
