/*
 * Emits particles, ages and moves them, and draws each as a camera-facing quad. StepAll runs
 * Simulate on the enabled systems; Simulate spawns what the cycle clock owes, then moves, collides
 * and removes particles, and reports hits last, leaving the survivors for Render. Play seeds the
 * generator and resets the clock before a cycle emits, while particles already alive keep moving
 * after Stop. The system list, collision query and hit listeners sit in shared render state, and
 * callbacks may destroy the system that calls them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderState.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& Systems() {
    return RuntimeParts::render().particleSystems;
}

ParticleSystem::CollisionQuery& Query() {
    return RuntimeParts::render().particleQuery;
}

std::vector<RenderState::HitEntry>& HitListeners() {
    return RuntimeParts::render().particleHitListeners;
}

} // namespace

// ---------------------------------------------------------------------------

float Curve::Evaluate(float t) const {
    // Times outside the keys hold the end values, and between keys the value is interpolated: keys
    // (0, 0) and (0.5, 2) give 1 at 0.25. Two keys at one time make a jump, with the earlier key's
    // value at that exact time.
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].x) {
            const glm::vec2 a = keys[i - 1], b = keys[i];
            const float span = b.x - a.x;
            return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

// ---------------------------------------------------------------------------

ParticleSystem::~ParticleSystem() {
    // The shared list holds raw pointers, so the system must leave it before it dies; if it was
    // already disabled, slot_ is -1 and the removal is skipped.
    OnRendererDisable();
}

void ParticleSystem::OnRendererEnable() {
    if (slot_ < 0) {
        slot_ = static_cast<int>(Systems().size());
        Systems().push_back(this);
    }
    if (main_.playOnAwake) Play();
}

void ParticleSystem::OnRendererDisable() {
    // The last system moves into the freed slot and learns its new index, so list order is not
    // kept. When this system is itself the last, the steps still hold because slot_ becomes -1
    // only at the end.
    if (slot_ >= 0) {
        auto& v = Systems();
        ParticleSystem* last = v.back();
        v[static_cast<size_t>(slot_)] = last;
        last->slot_ = slot_.get();
        v.pop_back();
        slot_ = -1;
    }
    // An inactive effect shows nothing; it plays afresh when it comes back.
    playing_ = false;
    emitting_ = false;
    particles_->clear();
}

void ParticleSystem::SetCollisionQuery(CollisionQuery query) {
    Query() = std::move(query);
}
bool ParticleSystem::hasCollisionQuery() {
    return static_cast<bool>(Query());
}

uint64_t ParticleSystem::AddHitListener(HitListener listener) {
    const uint64_t id = RuntimeParts::render().nextParticleListener++;
    HitListeners().push_back({id, std::move(listener)});
    return id;
}

void ParticleSystem::RemoveHitListener(uint64_t id) {
    // Only emptied here, because Simulate may be walking this list by index; StepAll erases the
    // entry later.
    for (auto& e : HitListeners())
        if (e.id == id) e.fn = nullptr;
}

void ParticleSystem::StepAll(float deltaTime, float unscaledDeltaTime) {
    // Handles, so a system destroyed by a hit listener mid-step is skipped.
    std::vector<Ref<ParticleSystem>> systems(Systems().begin(), Systems().end());
    for (auto& ref : systems)
        if (ParticleSystem* s = ref.get()) {
            s->Simulate(s->main_.useUnscaledTime ? unscaledDeltaTime : deltaTime);
            if (s->IsAlive()) Time::MarkBusy();
        }
    auto& l = HitListeners();
    l.erase(std::remove_if(l.begin(), l.end(), [](const RenderState::HitEntry& e) { return !e.fn; }),
            l.end());
}

float ParticleSystem::Random01() {
    // PCG32: each system draws from its own sequence, leaving the game's random state alone.
    const uint64_t old = rng_;
    rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    // The top five bits choose a rotation of 0 to 31; the mask on the left shift keeps a rotation
    // of 0 from shifting by 32, which is undefined.
    const auto rot = static_cast<uint32_t>(old >> 59u);
    const uint32_t r = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    return static_cast<float>(r >> 8) / 16777216.0f;
}

void ParticleSystem::Play() {
    paused_ = false;
    // Play on a paused system only resumes it; clock, seed and generator stay as they were.
    if (playing_) return;
    if (autoSeed_) {
        uint32_t& next = RuntimeParts::render().nextParticleSeed;
        seed_ = next;
        next = next * 1664525u + 1013904223u;
    }
    rng_ = (static_cast<uint64_t>(seed_) << 1u) | 1u;
    // The first draw is thrown away: the state is below 2^33 here, so after the shifts fewer than
    // 8 bits remain and the result is 0 whatever the seed.
    Random01();
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    delay_ = std::max(0.0f, main_.startDelay.Lerp(Random01()));
}

void ParticleSystem::Stop(StopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) particles_->clear();
}

glm::vec3 ParticleSystem::ToWorld(const glm::vec3& p) const {
    if (main_.simulationSpace == SimulationSpace::World || !transform()) return p;
    return glm::vec3(transform()->localToWorldMatrix() * glm::vec4(p, 1.0f));
}

void ParticleSystem::SpawnOne() {
    if (suppressed && suppressed()) return;
    if (static_cast<int>(particles_->size()) >= main_.maxParticles) return;
    glm::vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    if (shape_.enabled) {
        switch (shape_.shapeType) {
        case ShapeType::Point:
            break;
        case ShapeType::Circle: {
            const float a = glm::radians(shape_.arc) * Random01();
            // The square root spreads particles evenly over the area: a draw of 0.25 gives half
            // the radius, and the inner half-radius disc holds a quarter of the area.
            const float r = shape_.radius * std::sqrt(Random01());
            dir = {std::cos(a), std::sin(a), 0.0f};
            pos = dir * r;
            break;
        }
        case ShapeType::Cone: {
            const float u = Random01() * 2.0f - 1.0f;
            pos = {u * shape_.radius, 0.0f, 0.0f};
            const float a = glm::radians(shape_.angle) * u;
            dir = {-std::sin(a), std::cos(a), 0.0f};
            break;
        }
        case ShapeType::Sphere: {
            const float z = Random01() * 2.0f - 1.0f;
            const float a = Random01() * 2.0f * kPi;
            const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {s * std::cos(a), s * std::sin(a), z};
            // The cube root fills the volume evenly, so a draw of 0.125 lands at half the radius.
            pos = dir * (shape_.radius * std::cbrt(Random01()));
            break;
        }
        case ShapeType::Box:
            pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shape_.boxSize;
            break;
        }
        if (shape_.randomDirection) {
            const float a = Random01() * 2.0f * kPi;
            dir = {std::cos(a), std::sin(a), 0.0f};
        }
    }
    // The order and number of draws are part of a fixed seed's result: adding or moving one
    // changes every later particle.
    Particle p;
    p.startLifetime = std::max(1e-4f, main_.startLifetime.Lerp(Random01()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = main_.startSize.Lerp(Random01());
    p.rotation = main_.startRotation.Lerp(Random01());
    p.angularVelocity =
        rotationOverLifetime_.enabled ? rotationOverLifetime_.angularVelocity.Lerp(Random01()) : 0.0f;
    p.startColor = main_.startColor == main_.startColor2
                       ? main_.startColor
                       : Color::Lerp(main_.startColor, main_.startColor2, Random01());
    const float speed = main_.startSpeed.Lerp(Random01());
    p.position = pos;
    p.velocity = dir * speed;
    // World particles are converted once at birth, so they stay behind when the system moves;
    // local ones are converted when drawn and follow it.
    if (main_.simulationSpace == SimulationSpace::World && transform()) {
        p.position = glm::vec3(transform()->localToWorldMatrix() * glm::vec4(pos, 1.0f));
        p.velocity = transform()->TransformDirection(dir) * speed;
    }
    particles_->push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        SpawnOne();
}

void ParticleSystem::RunBursts(float from, float to) {
    // Bursts due in [from, to) of the cycle; a burst at 0 fires on the first step.
    for (const ParticleBurst& b : emission_.bursts) {
        // Zero cycles means repeat until the step or the cycle ends. The interval floor makes t
        // grow, without which an interval of 0 might never reach the break.
        const int cycles = b.cycles > 0 ? b.cycles : std::numeric_limits<int>::max();
        const float interval = std::max(b.interval, 1e-4f);
        for (int c = 0; c < cycles; ++c) {
            // Due times are recomputed from the cycle's start, so no progress is stored: time 1,
            // interval 0.5 and 3 cycles give 1, 1.5 and 2, and a step over [1.4, 1.6) fires only
            // the second.
            const float t = b.time + static_cast<float>(c) * interval;
            if (t >= to || t > main_.duration) break;
            if (t < from) continue;
            if (b.probability < 1.0f && Random01() >= b.probability) continue;
            Emit(static_cast<int>(std::lround(b.count.Lerp(Random01()))));
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (paused_ || !(dt > 0.0f)) return;
    // A looping cycle of length 0 would use up nothing of the step, and the loop below would never
    // end.
    const float duration = std::max(main_.duration, 1e-3f);

    if (playing_ && emitting_ && emission_.enabled) {
        float step = dt;
        // The delay eats into the step first and the rest emits: a delay of 0.03 with steps of
        // 0.02 uses the whole first step and half the second.
        if (delay_ > 0.0f) {
            const float d = std::min(delay_.get(), step);
            delay_ -= d;
            step -= d;
        }
        // Each pass covers at most the rest of one cycle: with duration 5 and time 4.99, a step of
        // 0.02 runs 4.99 to 5, then 0 to 0.01.
        while (step > 0.0f && emitting_) {
            const float from = time_;
            const bool wraps = time_ + step >= duration;
            const float to = wraps ? duration : time_ + step;
            // Fractions of a particle carry over: at 10 a second and 60 steps a second each step
            // adds about 0.17, so one appears about every sixth step.
            emitCarry_ += emission_.rateOverTime.Lerp(Random01()) * (to - from);
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            // The range excludes its end, so the last pass reaches slightly past it; with duration
            // 5 a burst timed at exactly 5 still fires.
            RunBursts(from, to + (to >= duration ? 1e-6f : 0.0f));
            // What is left after the cycle's end runs in the next cycle; a step that
            // ends inside this cycle is used up whatever the rounding.
            step = wraps ? step - (duration - from) : 0.0f;
            time_ = to;
            if (wraps) {
                if (main_.loop)
                    time_ = 0.0f;
                else
                    emitting_ = false;
            }
        }
    } else if (playing_ && emitting_) {
        time_ += dt;
        if (time_ >= duration) {
            if (main_.loop)
                time_ = std::fmod(time_, duration);
            else
                emitting_ = false;
        }
    }

    const bool world = main_.simulationSpace == SimulationSpace::World;
    const glm::vec3 origin = world && transform() ? transform()->position() : glm::vec3(0.0f);
    const glm::vec3 centre = origin + velocity_.orbitalOffset;
    const glm::vec3 gravity(0.0f, -kGravity * main_.gravityModifier, 0.0f);
    const bool collide = collision_.enabled && Query();
    const glm::quat orbit = velocity_.enabled && velocity_.orbital != glm::vec3(0.0f)
                                ? glm::quat(velocity_.orbital * dt)
                                : glm::quat();

    std::vector<ParticleHit> hits;
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        const glm::vec3 before = p.position;
        p.velocity += gravity * dt;
        glm::vec3 move = p.velocity;
        if (velocity_.enabled) {
            // These change only this step's move, not the stored velocity, so they do not build up
            // as gravity does.
            move += velocity_.linear;
            move *= velocity_.speedModifier;
            glm::vec3 rel = p.position - centre;
            if (velocity_.orbital != glm::vec3(0.0f)) rel = orbit * rel;
            const float len = glm::length(rel);
            if (velocity_.radial != 0.0f && len > 1e-5f) {
                // Never pulled past the centre in one step.
                const float d = std::max(-len, velocity_.radial * dt);
                // A distance of 0.1 with radial -10 and a step of 0.02 asks for -0.2 but is held
                // to -0.1, which lands on the centre.
                rel += rel / len * d;
            }
            p.position = centre + rel;
        }
        p.position += move * dt;
        p.rotation += p.angularVelocity * dt;
        if (collide) {
            ParticleHit hit;
            if (Query()(ToWorld(before), ToWorld(p.position), collision_.collidesWith, hit)) {
                hit.velocity = move;
                hits.push_back(hit);
                p.remainingLifetime -= p.startLifetime * collision_.lifetimeLoss;
            }
        }
    }
    particles_->erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                     particles_.end());
    if (playing_ && !emitting_ && particles_->empty()) playing_ = false;

    // Reported after the step, so listeners see a consistent system.
    if (!hits.empty()) {
        // A callback may destroy this system, so the handle is checked before the system is used
        // again, and the callback is copied because the member would go with it.
        Ref<ParticleSystem> self(this);
        auto callback = onParticleCollision.get();
        for (const ParticleHit& h : hits) {
            if (callback) callback(h);
            const size_t n = HitListeners().size();
            for (size_t i = 0; i < n && self; ++i) {
                // Copied because a listener may add another and reallocate the list; the count
                // taken above leaves newcomers for the next hit.
                auto fn = HitListeners()[i].fn;
                if (fn) fn(*this, h);
            }
            if (!self) break;
        }
    }
}

Bounds ParticleSystem::bounds() const {
    const glm::vec3 at = transform() ? transform()->position() : glm::vec3(0.0f);
    if (particles_->empty()) return Bounds(at, glm::vec3(0.0f));
    glm::vec3 mn(1e30f), mx(-1e30f);
    float biggest = 0.0f;
    for (const Particle& p : particles_) {
        const glm::vec3 w = ToWorld(p.position);
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
        biggest = std::max(biggest, p.startSize);
    }
    // The size curve is not evaluated: the margin is half the largest start size, or twice that
    // size with a curve.
    const glm::vec3 pad(biggest * (sizeOverLifetime_.enabled ? 2.0f : 0.5f));
    return Bounds::FromMinMax(mn - pad, mx + pad);
}

void ParticleSystem::Render(const RenderContext& ctx) {
    if (particles_->empty()) return;
    const Texture* tex = sprite_ ? sprite_->texture().get() : nullptr;
    const UvRect uv = sprite_ ? sprite_->uv() : UvRect{};
    const float aspect =
        sprite_ && sprite_->rect().height > 0 ? sprite_->rect().width / sprite_->rect().height : 1.0f;
    const bool world = main_.simulationSpace == SimulationSpace::World;
    const float scale = !world && transform() ? transform()->lossyScale().y : 1.0f;
    const glm::mat4 toWorld = !world && transform() ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
    const glm::vec3 camPos =
        ctx.camera && ctx.camera->transform() ? ctx.camera->transform()->position() : glm::vec3(0);
    const glm::vec3 camFwd = ctx.camera && ctx.camera->transform()
                                 ? ctx.camera->transform()->rotation() * glm::vec3(0, 0, 1)
                                 : glm::vec3(0, 0, 1);

    auto [vtx, idx, base] = ctx.list->Reserve(tex, static_cast<int>(particles_->size()) * 4,
                                              static_cast<int>(particles_->size()) * 6, blend_);
    int n = 0;
    for (const Particle& p : particles_) {
        const float t = p.age01();
        float size = p.startSize * scale;
        if (sizeOverLifetime_.enabled) size *= sizeOverLifetime_.size.Evaluate(t);
        Color c = p.startColor;
        if (colorOverLifetime_.enabled) c = c * colorOverLifetime_.color.Evaluate(t);
        const glm::vec3 w = world ? p.position : glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        const glm::vec2 s = ctx.Project(w);
        // Perspective shrinks with depth along the view: 100 pixels per unit at depth 4 gives 25.
        // The floor avoids dividing by zero or by a negative depth behind the camera.
        const float ppu = ctx.perspective ? ctx.pixelsPerUnit / std::max(1e-3f, glm::dot(w - camPos, camFwd))
                                          : ctx.pixelsPerUnit;
        const float hh = size * 0.5f * ppu, hw = hh * aspect;
        const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        const glm::vec2 ax{cs * hw, sn * hw}, ay{-sn * hh, cs * hh};
        const Color32 col = Color32::From(c);
        Vertex* v = vtx + n * 4;
        v[0] = {s - ax - ay, col, {uv.u0, uv.v1}};
        v[1] = {s + ax - ay, col, {uv.u1, uv.v1}};
        v[2] = {s + ax + ay, col, {uv.u1, uv.v0}};
        v[3] = {s - ax + ay, col, {uv.u0, uv.v0}};
        int* q = idx + n * 6;
        // Indices are offset by the batch's base, so the second particle uses base + 4 to base +
        // 7, in two triangles sharing the diagonal from corner 0 to corner 2.
        const int b = base + n * 4;
        q[0] = b, q[1] = b + 1, q[2] = b + 2, q[3] = b, q[4] = b + 2, q[5] = b + 3;
        ++n;
    }
}

} // namespace engine
