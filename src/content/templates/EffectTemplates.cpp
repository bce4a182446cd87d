/*
 * Builds the game's particle effects in code and registers their builders as templates under the
 * ids the game resource gives. Each effect layers shared pieces (flash, ring, sparkles) around
 * systems of its own. The star and money effects send theirs to a goal collider with the help of
 * EffectController, while the upgrade and new character effects play out where they start.
 * BuildMergeEffect stands apart: it makes a scene object directly and takes its offset from the
 * cell template, which therefore has to be registered first.
 */
#include "content/templates/EffectTemplates.h"

#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>

#include "board/SquareView.h"
#include "board/effects/CoveredByPopups.h"
#include "board/effects/EffectController.h"
#include "board/effects/EffectMerch.h"
#include "board/effects/EffectSpace.h"
#include "board/effects/StarCollision.h"
#include "content/ContentAssets.h"
#include "content/templates/SquarePrefab.h"
#include "model/GameResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"

namespace content::templates {
namespace {

using engine::Color;
using engine::Curve;
using engine::Gradient;
using engine::ParticleSystem;
using Shape = engine::ParticleSystem::ShapeType;

// Rotations and spins here are in radians, so a start range of 0 to 2 * kPi means any angle.
constexpr float kPi = 3.14159265f;
// Over the board's pieces (20), plates (13) and income labels (30).
constexpr int kOverBoard = 40;

const Color kGold = Color::Hex(0xFFD23F);
const Color kWarm = Color::Hex(0xFFB648);
const Color kPale = Color::Hex(0xFFF4C8);

// A picture that cannot be loaded is logged with its reason and becomes null, so one missing file
// does not stop the rest of the effect from being built.
std::shared_ptr<engine::Sprite> Fx(const std::string& name) {
    try {
        return ContentAssets::Sprite("fx/" + name);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Effect picture fx/") + name + ": " + e.what());
        return nullptr;
    }
}

// A system that plays once on `go`, emitting only by its bursts.
ParticleSystem* Burst(engine::GameObject* go, const std::string& picture, int sortingOrder,
                      engine::BlendMode blend = engine::BlendMode::Blend) {
    // The settings below are starting values that callers overwrite where they differ. Speed zero
    // and a point shape suit the single still pictures, such as the flash and the ring.
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetSprite(Fx(picture));
    ps->SetBlendMode(blend);
    ps->SetSortingOrder(sortingOrder);
    auto& main = ps->main();
    main.loop = false;
    main.duration = 0.5f;
    main.startSpeed = 0.0f;
    // Leaves ample room: the largest total here is the money effect's 16 + 8 = 24 coins.
    main.maxParticles = 64;
    // With no steady rate, the system emits nothing until the caller adds a burst through Once.
    ps->emission().rateOverTime = 0.0f;
    ps->shape().shapeType = Shape::Point;
    return ps;
}

// Depth sets the layering inside one effect. The values in use run from the rays at 0.4 through
// flash 0.3, ring 0.2 and puff 0.1 to the sparkles at -0.1, so light lies at the back and glitter
// in front.
engine::GameObject* Child(engine::GameObject* parent, const char* name, float depth = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->transform());
    // Same sorting order: the farther draws first.
    go->transform()->SetLocalPosition({0.0f, 0.0f, depth});
    return go;
}

// Appends a burst and does not replace earlier ones, so two calls give two waves. The time has to
// fall within the system's duration; the later waves here, at 0.08 and 0.12, lie inside durations
// of 0.2 and 0.3.
void Once(ParticleSystem* ps, float count, float at = 0.0f) {
    ps->emission().bursts.push_back({at, engine::Range(count), 1, 0.01f, 1.0f});
}

// The middle key is the average of both colours, alpha included, and from there the alpha runs
// down to zero. With two opaque colours the particle stays opaque until holdUntil; from 0.95 to 1
// it passes through 0.975. The value must lie between 0 and 1 to keep the keys in order.
Gradient FadeOut(Color from, Color to, float holdUntil = 0.4f) {
    return {{{0.0f, from}, {holdUntil, Color::Lerp(from, to, 0.5f)}, {1.0f, to.WithAlpha(0.0f)}}};
}

// A soft light that swells and fades where the effect begins.
void Flash(engine::GameObject* root, int order, float size, Color tint, float life = 0.35f) {
    ParticleSystem* ps = Burst(Child(root, "Flash", 0.3f), "glow", order, engine::BlendMode::Additive);
    ps->main().startLifetime = life;
    ps->main().startSize = size;
    ps->main().startColor = tint;
    Once(ps, 1);
    // The curve multiplies the start size: a flash of 3.4 begins at 1.53, reaches 3.4 at 30
    // percent of its life and ends at 4.08.
    ps->sizeOverLifetime() = {true, Curve{{{0.0f, 0.45f}, {0.3f, 1.0f}, {1.0f, 1.2f}}}};
    // White leaves the tint from the start colour unchanged, so this gradient affects the alpha
    // alone.
    ps->colorOverLifetime() = {true, FadeOut(Color::white(), Color::white(), 0.25f)};
}

void Ring(engine::GameObject* root, int order, float from, float to, Color tint, float life = 0.45f) {
    ParticleSystem* ps = Burst(Child(root, "Ring", 0.2f), "ring", order, engine::BlendMode::Additive);
    ps->main().startLifetime = life;
    // A start size of 1 lets the curve below hold real sizes. From 0.6 to 3.6 the ring is already
    // at 0.6 + 3.0 * 0.8 = 3.0 at half its life, so it shoots out and then slows.
    ps->main().startSize = 1.0f;
    ps->main().startColor = tint;
    Once(ps, 1);
    ps->sizeOverLifetime() = {true, Curve{{{0.0f, from}, {0.5f, from + (to - from) * 0.8f}, {1.0f, to}}}};
    ps->colorOverLifetime() = {true, FadeOut(Color::white(), Color::white(), 0.3f)};
}

void Sparkles(engine::GameObject* root, int order, float count, engine::Range speed, engine::Range size,
              float radius = 0.3f) {
    ParticleSystem* ps = Burst(Child(root, "Sparkles", -0.1f), "sparkle", order, engine::BlendMode::Additive);
    ps->main().startLifetime = {0.35f, 0.65f};
    ps->main().startSpeed = speed;
    ps->main().startSize = size;
    ps->main().startRotation = {0.0f, kPi};
    ps->main().startColor = Color::white();
    ps->main().startColor2 = kPale;
    ps->shape().shapeType = Shape::Circle;
    ps->shape().radius = radius;
    Once(ps, count);
    // The sparkles shrink to nothing by the end of their life, so they need no colour fade.
    ps->sizeOverLifetime() = {true, Curve{{{0.0f, 0.4f}, {0.2f, 1.0f}, {1.0f, 0.0f}}}};
    ps->rotationOverLifetime() = {true, engine::Range(-4.0f, 4.0f)};
}

// The collider on the target that the homing particles end on; StarCollision
// there hears each arrival.
engine::GameObject* Goal(engine::GameObject* root, float size) {
    // The layer must match the one Homing collides with, or the particles would pass through. The
    // box is 4 deep against a much smaller width, so particles slightly in front of or behind the
    // target still hit it.
    engine::GameObject* goal = Child(root, "Goal");
    goal->SetLayer(EffectSpace::GoalLayer);
    goal->AddComponent<engine::BoxCollider>()->SetSize({size, size, 4.0f});
    return goal;
}

// Homing particles: thrown out from the start, swirling a little, pulled to
// the orbit centre that EffectController puts on the target.
void Homing(ParticleSystem* ps, float swirl, float pull) {
    // A negative radial speed draws particles towards the centre, and the sign of the swirl picks
    // the direction of turning. The mask limits collisions to the goal layer, so nothing on other
    // layers stops a particle. Losing the full lifetime on contact ends it at its first hit.
    auto& v = ps->velocityOverLifetime();
    v.enabled = true;
    v.orbital = {0.0f, 0.0f, swirl};
    v.radial = -pull;
    ps->collision().enabled = true;
    ps->collision().collidesWith = engine::LayerMask::Of({EffectSpace::GoalLayer});
    ps->collision().lifetimeLoss = 1.0f;
}

engine::GameObject* StarEffect() {
    const int order = EffectSpace::OverInterface;
    engine::GameObject* root = engine::GameObject::CreateTemplate("StarEffect");
    root->SetActive(false);
    Flash(root, order, 3.4f, kPale);
    Ring(root, order, 0.6f, 3.6f, kGold);
    Sparkles(root, order, 16, {3.0f, 7.0f}, {0.35f, 0.6f});

    ParticleSystem* stars = Burst(root, "star", order);
    auto& main = stars->main();
    main.duration = 0.2f;
    // For homing particles the lifetime is an upper limit, since arrival ends them earlier. Too
    // short a value would make stars vanish on the way.
    main.startLifetime = {2.0f, 2.4f};
    main.startSpeed = {3.0f, 5.5f};
    main.startSize = {0.65f, 0.95f};
    main.startRotation = {0.0f, 2.0f * kPi};
    stars->shape().shapeType = Shape::Circle;
    stars->shape().radius = 0.25f;
    Once(stars, 9);
    // A second, smaller wave brings the total to 13 and stretches the arrivals out.
    Once(stars, 4, 0.08f);
    // Clockwise: from the board the stars bend inwards on their way to the
    // badge in the top right corner instead of out past the screen's edge.
    Homing(stars, -0.5f, 15.0f);
    // The stars pop to 1.3 times their size within the first 6 percent of life, about 0.12
    // seconds, then shrink slowly during the flight.
    stars->sizeOverLifetime() = {true, Curve{{{0.0f, 0.2f}, {0.06f, 1.3f}, {0.15f, 1.0f}, {1.0f, 0.55f}}}};
    stars->colorOverLifetime() = {true, Gradient{{{0.0f, Color::white()}, {0.3f, kPale}, {1.0f, kGold}}}};
    stars->rotationOverLifetime() = {true, engine::Range(3.0f, 8.0f)};

    engine::GameObject* goal = Goal(root, 1.4f);
    // Without the clip the component is left out altogether; the stars still fly and end on the
    // goal, but silently.
    if (auto clip = ContentAssets::Clip("collect")) goal->AddComponent<StarCollision>()->sound = clip;
    auto* controller = root->AddComponent<EffectController>();
    controller->particleSystem = stars;
    controller->goal = goal->transform();
    // A popup the merge opens (level up, new president) covers the stars.
    root->AddComponent<CoveredByPopups>()->coveredOrder = kOverBoard;
    return root;
}

engine::GameObject* MoneyEffect() {
    const int order = EffectSpace::OverInterface;
    engine::GameObject* root = engine::GameObject::CreateTemplate("MoneyEffect");
    Flash(root, order, 5.5f, kGold, 0.5f);

    // The rays sit behind the flash and turn at a constant 0.9 radians a second, roughly 0.8
    // radians over their life of 0.9 seconds.
    ParticleSystem* rays = Burst(Child(root, "Rays", 0.4f), "rays", order, engine::BlendMode::Additive);
    rays->main().startLifetime = 0.9f;
    rays->main().startSize = 7.5f;
    rays->main().startColor = kGold.WithAlpha(0.6f);
    Once(rays, 1);
    rays->sizeOverLifetime() = {true, Curve{{{0.0f, 0.6f}, {0.4f, 1.0f}, {1.0f, 1.1f}}}};
    rays->colorOverLifetime() = {true, FadeOut(Color::white(), Color::white(), 0.4f)};
    rays->rotationOverLifetime() = {true, engine::Range(0.9f)};

    Sparkles(root, order, 22, {4.0f, 9.0f}, {0.4f, 0.7f}, 0.6f);

    ParticleSystem* coins = Burst(root, "coin", order);
    auto& main = coins->main();
    main.duration = 0.3f;
    main.startLifetime = {2.4f, 2.8f};
    main.startSpeed = {6.0f, 10.0f};
    main.startSize = {0.75f, 1.0f};
    // Coins start almost upright, unlike the stars, which may start at any angle.
    main.startRotation = {-0.4f, 0.4f};
    coins->shape().shapeType = Shape::Circle;
    coins->shape().radius = 0.4f;
    Once(coins, 16);
    Once(coins, 8, 0.12f);
    // The swirl has the opposite sign to the star effect's, so coins curve the other way round.
    Homing(coins, 0.6f, 16.0f);
    coins->sizeOverLifetime() = {true, Curve{{{0.0f, 0.3f}, {0.08f, 1.2f}, {0.2f, 1.0f}, {1.0f, 0.75f}}}};
    coins->rotationOverLifetime() = {true, engine::Range(-2.5f, 2.5f)};

    // The level-up popup plays its own collect sound: these arrivals are silent.
    engine::GameObject* goal = Goal(root, 1.4f);
    auto* controller = root->AddComponent<EffectController>();
    controller->particleSystem = coins;
    controller->goal = goal->transform();
    // Over the closing level-up popup that launched it, under any popup that opens after it.
    auto* cover = root->AddComponent<CoveredByPopups>();
    cover->coveredBy = CoveredByPopups::Cover::LaterPopups;
    cover->coveredOrder = kOverBoard;
    return root;
}

engine::GameObject* UpgradeEffect() {
    const int order = EffectSpace::OverInterface;
    engine::GameObject* root = engine::GameObject::CreateTemplate("UpgradeEffect");
    Flash(root, order, 3.6f, kPale, 0.3f);
    Ring(root, order, 0.8f, 4.4f, kWarm, 0.5f);
    Sparkles(root, order, 14, {1.5f, 4.0f}, {0.3f, 0.55f}, 1.0f);

    // These stars have no goal: they are thrown up within a cone, pulled back by gravity, and fade
    // out before their life of about a second ends.
    ParticleSystem* stars = Burst(Child(root, "Fountain", -0.05f), "star", order);
    auto& main = stars->main();
    main.startLifetime = {0.9f, 1.2f};
    main.startSpeed = {8.0f, 12.0f};
    main.startSize = {0.45f, 0.75f};
    main.startRotation = {0.0f, 2.0f * kPi};
    main.gravityModifier = 1.6f;
    stars->shape().shapeType = Shape::Cone;
    stars->shape().angle = 35.0f;
    stars->shape().radius = 0.6f;
    Once(stars, 16);
    stars->sizeOverLifetime() = {true, Curve{{{0.0f, 0.3f}, {0.1f, 1.1f}, {1.0f, 0.3f}}}};
    stars->colorOverLifetime() = {true, FadeOut(Color::white(), kGold, 0.6f)};
    stars->rotationOverLifetime() = {true, engine::Range(-6.0f, 6.0f)};
    auto* cover = root->AddComponent<CoveredByPopups>();
    cover->coveredBy = CoveredByPopups::Cover::LaterPopups;
    cover->coveredOrder = kOverBoard;
    return root;
}

// Drawn at the board's own order and not over the interface, so popups already cover it and it
// needs no CoveredByPopups component.
engine::GameObject* NewCharacterEffect() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("NewCharacterEffect");
    ParticleSystem* puff = Burst(Child(root, "Puff", 0.1f), "puff", kOverBoard);
    puff->main().startLifetime = {0.5f, 0.8f};
    puff->main().startSpeed = {0.8f, 1.8f};
    puff->main().startSize = {0.9f, 1.4f};
    puff->main().startRotation = {0.0f, 2.0f * kPi};
    puff->main().startColor = Color::white();
    // Two start colours give the puffs a spread from white to a faint blue, so overlapping ones
    // remain distinguishable.
    puff->main().startColor2 = Color::Hex(0xE3ECFF);
    puff->shape().shapeType = Shape::Circle;
    puff->shape().radius = 0.5f;
    Once(puff, 7);
    puff->sizeOverLifetime() = {true, Curve{{{0.0f, 0.6f}, {0.3f, 1.1f}, {1.0f, 1.35f}}}};
    puff->colorOverLifetime() = {true, FadeOut(Color::white().WithAlpha(0.95f), Color::white(), 0.35f)};
    puff->rotationOverLifetime() = {true, engine::Range(-1.5f, 1.5f)};

    Ring(root, kOverBoard, 0.5f, 3.0f, Color::Hex(0xBFE3FF), 0.4f);
    Sparkles(root, kOverBoard, 12, {2.0f, 4.5f}, {0.3f, 0.5f}, 0.6f);

    ParticleSystem* stars = Burst(Child(root, "Stars", -0.05f), "star", kOverBoard);
    stars->main().startLifetime = {0.6f, 0.9f};
    stars->main().startSpeed = {2.5f, 4.0f};
    stars->main().startSize = {0.3f, 0.45f};
    stars->main().gravityModifier = 0.6f;
    stars->main().startRotation = {0.0f, 2.0f * kPi};
    stars->shape().shapeType = Shape::Circle;
    stars->shape().radius = 0.4f;
    Once(stars, 5);
    stars->sizeOverLifetime() = {true, Curve{{{0.0f, 0.4f}, {0.15f, 1.0f}, {1.0f, 0.2f}}}};
    stars->rotationOverLifetime() = {true, engine::Range(-5.0f, 5.0f)};
    return root;
}

using Builder = engine::GameObject* (*)();

// The map is a local static, filled on the first call and shared by later ones. Its keys are the
// built-in ids, which need not equal the ids held by the game resource.
const std::map<std::string, Builder>& Builders() {
    static const std::map<std::string, Builder> builders = {
        {kStarEffectId, StarEffect},
        {kMoneyEffectId, MoneyEffect},
        {kUpgradeEffectId, UpgradeEffect},
        {kNewCharacterEffectId, NewCharacterEffect},
    };
    return builders;
}

// An empty id means that effect has no name to be loaded by, so it is skipped.
void Register(const std::string& id, Builder build) {
    if (id.empty()) return;
    engine::Resources::RegisterTemplateBuilder(id, build);
}

} // namespace

// Looks up built-in ids and runs the builder, so each call gives a new object. An unknown id gives
// null, which callers must check.
engine::GameObject* BuildEffectTemplate(const std::string& id) {
    const auto& builders = Builders();
    const auto it = builders.find(id);
    return it == builders.end() ? nullptr : it->second();
}

void RegisterEffectTemplates() {
    engine::LayerMask::SetLayerName(EffectSpace::GoalLayer, EffectSpace::GoalLayerName);
    // Without a game resource the built-in ids are used. When there is one, its fields count even
    // if empty, and an empty field leaves that effect unregistered with no fallback.
    const auto resources = GameResource::Instance();
    // The resource names the ids; each field has its own kind of effect.
    Register(resources ? resources->starEffect : kStarEffectId, StarEffect);
    Register(resources ? resources->moneyEffect : kMoneyEffectId, MoneyEffect);
    Register(resources ? resources->upgradeEffect : kUpgradeEffectId, UpgradeEffect);
    Register(resources ? resources->newcharacter : kNewCharacterEffectId, NewCharacterEffect);
}

// If the cell template cannot be loaded or has no main parent, the offset keeps its default value
// and the effect is still returned. The target is stored as passed in.
EffectMerch* BuildMergeEffect(engine::Transform* effectTarget) {
    engine::GameObject* go = engine::GameObject::Create("EffectMerch");
    auto* effect = go->AddComponent<EffectMerch>();
    effect->a = engine::GameObject::Create("A", go->transform())->transform();
    effect->b = engine::GameObject::Create("B", go->transform())->transform();
    effect->effectTarget = effectTarget;
    // InQuad starts slowly and speeds up: after half the time, 0.175 seconds, a quarter of the way
    // is done.
    effect->time = 0.35f;
    effect->ease = engine::Ease::InQuad;
    // The copies stand where the cell's own piece stands.
    if (const auto* cell = engine::Resources::Load<SquareView>(kSquarePrefabPath); cell && cell->mainParent)
        effect->offset = cell->mainParent->localPosition();
    return effect;
}

} // namespace content::templates
