#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Transient.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace engine {

class Sprite;

// A value drawn uniformly between two bounds (a constant when they are equal).
struct Range {
    float min = 0.0f, max = 0.0f;
    constexpr Range() = default;
    constexpr Range(float v) : min(v), max(v) {}
    constexpr Range(float a, float b) : min(a), max(b) {}
    constexpr float Lerp(float t) const { return min + (max - min) * t; }
};

// A piecewise-linear curve over [0, 1] (keys as (time, value), sorted by time).
// Without keys it is 1 everywhere.
struct Curve {
    std::vector<glm::vec2> keys;
    float Evaluate(float t) const;
    static Curve Constant(float v) { return {{{0.0f, v}}}; }
    static Curve Linear(float from, float to) { return {{{0.0f, from}, {1.0f, to}}}; }
};

// Colours over [0, 1], linearly blended between keys. Without keys it is white.
struct Gradient {
    struct Key {
        float time;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle
    Range count{30.0f};
    int cycles = 1; // 0: every `interval` for the rest of the cycle
    float interval = 0.01f;
    float probability = 1.0f;
};

struct Particle {
    glm::vec3 position{0.0f}; // in the simulation space
    glm::vec3 velocity{0.0f};
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;        // radians
    float angularVelocity = 0.0f; // radians per second
    Color startColor = Color::white();

    float age01() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

// A particle that reached a collider.
struct ParticleHit {
    GameObject* other = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 velocity{0.0f};
};

// Emits, moves and draws particles. Simulated every frame in the
// application's animation step with the game's frame time; drawn as
// camera-facing quads of its sprite (plain squares without one).
//
// Shapes lie in the local x–y plane, the natural plane of a 2D scene: a cone
// opens around local +y, a circle and a sphere throw particles outwards.
class ParticleSystem : public Copyable<ParticleSystem, Renderer> {
  public:
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Point, Circle, Cone, Sphere, Box };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        Range startDelay{0.0f};
        Range startLifetime{5.0f};
        Range startSpeed{5.0f};
        Range startSize{1.0f};
        Range startRotation{0.0f}; // radians
        Color startColor = Color::white();
        Color startColor2 = Color::white(); // a random blend of the two when they differ
        float gravityModifier = 0.0f;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        bool playOnAwake = true;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        Range rateOverTime{10.0f};
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f; // half-opening of the cone, degrees
        float arc = 360.0f;  // of the circle, degrees from local +x
        glm::vec3 boxSize{1.0f};
        bool randomDirection = false;
    };
    // Extra motion over each particle's life. Orbital speeds are radians per
    // second about the local axes, around a centre at `orbitalOffset` from the
    // system; radial speed is away from that centre (negative: towards it).
    struct VelocityOverLifetimeModule {
        bool enabled = false;
        glm::vec3 linear{0.0f};
        glm::vec3 orbital{0.0f};
        glm::vec3 orbitalOffset{0.0f};
        float radial = 0.0f;
        float speedModifier = 1.0f;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        Curve size;
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        Range angularVelocity{0.0f}; // radians per second
    };
    // Particles that reach a collider (found through the collision query the
    // physics module installs) are reported and lose `lifetimeLoss` of their
    // lifetime (1: they die).
    struct CollisionModule {
        bool enabled = false;
        uint32_t collidesWith = 0xFFFFFFFFu;
        float lifetimeLoss = 1.0f;
    };

    using CollisionQuery =
        std::function<bool(const glm::vec3& from, const glm::vec3& to, uint32_t layerMask, ParticleHit& hit)>;
    using HitListener = std::function<void(ParticleSystem& system, const ParticleHit& hit)>;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    EmissionModule& emission() { return emission_; }
    ShapeModule& shape() { return shape_; }
    VelocityOverLifetimeModule& velocityOverLifetime() { return velocity_; }
    SizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
    ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    RotationOverLifetimeModule& rotationOverLifetime() { return rotationOverLifetime_; }
    CollisionModule& collision() { return collision_; }

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    BlendMode blendMode() const { return blend_; }
    void SetBlendMode(BlendMode b) { blend_ = b; }
    uint32_t randomSeed() const { return seed_; }
    // A fixed seed makes every play the same (tests); by default each play draws a new one.
    void SetRandomSeed(uint32_t seed) {
        seed_ = seed;
        autoSeed_ = false;
    }

    void Play();
    void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
    // While this returns true no system emits anything (a reduced-motion
    // setting of the game); systems keep their clocks, so their timing holds.
    static inline bool (*suppressed)() = nullptr;
    void Pause() { paused_ = true; }
    void Clear() { particles_->clear(); }
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the simulation by `dt` seconds.
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_->empty(); }
    bool IsAlive() const { return isEmitting() || !particles_->empty(); }
    int particleCount() const { return static_cast<int>(particles_->size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Per system: called for each of its particles that reaches a collider.
    // Not copied by Instantiate (a copy starts without one).
    Transient<std::function<void(const ParticleHit&)>> onParticleCollision;

    // The physics module's segment test; null until installed.
    static void SetCollisionQuery(CollisionQuery query);
    static bool hasCollisionQuery();
    // Every particle hit of every system (e.g. the component on the object that was hit).
    static uint64_t AddHitListener(HitListener listener);
    static void RemoveHitListener(uint64_t id);

    // Steps every enabled system (the render pass's animation hook).
    static void StepAll(float deltaTime, float unscaledDeltaTime);

    Bounds bounds() const override;
    void Render(const RenderContext& ctx) override;

  protected:
    void OnRendererEnable() override;
    void OnRendererDisable() override;

  private:
    float Random01();
    void SpawnOne();
    void RunBursts(float from, float to);
    glm::vec3 ToWorld(const glm::vec3& p) const;

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    VelocityOverLifetimeModule velocity_;
    SizeOverLifetimeModule sizeOverLifetime_;
    ColorOverLifetimeModule colorOverLifetime_;
    RotationOverLifetimeModule rotationOverLifetime_;
    CollisionModule collision_;
    std::shared_ptr<Sprite> sprite_;
    BlendMode blend_ = BlendMode::Blend;

    // A copy has the settings and the seed; it plays afresh, from its own generator.
    Transient<std::vector<Particle>> particles_;
    Transient<bool> playing_;
    Transient<bool> emitting_;
    Transient<bool> paused_;
    Transient<float> time_;
    Transient<float> delay_;
    Transient<float> emitCarry_;
    uint32_t seed_ = 0;
    bool autoSeed_ = true;
    Transient<uint64_t, 0x853c49e6748fea9bULL> rng_;
    Transient<int, -1> slot_;
};

} // namespace engine
