/*
 * Keeps the list of colliders in play and answers ray casts by testing each one in turn. Colliders
 * enter and leave the list through OnEnable, OnDisable and their destructor, and each remembers
 * its own slot so that removal needs no search. The list and the layer names live in the Runtime's
 * physics state, not in this module. A query first filters by layer mask, then asks the collider
 * for its crossing and fills in the collider itself. Adding a collider also connects particles to
 * the same ray test.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsState.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
namespace {

std::vector<Collider*>& List() {
    return RuntimeParts::physics().colliders;
}

std::array<std::string, 32>& LayerNames() {
    return RuntimeParts::physics().layerNames;
}

bool Considered(const Collider* c, LayerMask mask) {
    const GameObject* go = c->gameObject();
    return go && mask.Contains(go->layer());
}

// Particles meet colliders through the same ray test: a segment from where a
// particle was to where it moves this step.
void InstallParticleCollisions() {
    // Runs on every Add, so a query that is already set stays as it is.
    if (ParticleSystem::hasCollisionQuery()) return;
    ParticleSystem::SetCollisionQuery(
        [](const glm::vec3& from, const glm::vec3& to, uint32_t layerMask, ParticleHit& out) {
            const glm::vec3 d = to - from;
            const float length = glm::length(d);
            // A particle that didn't move has no direction to cast along; the negated test turns
            // away a NaN length too.
            if (!(length > 0)) return false;
            RaycastHit hit;
            if (!Physics::Raycast(Ray(from, d), hit, length, LayerMask(layerMask))) return false;
            out.other = hit.gameObject();
            out.point = hit.point;
            out.normal = hit.normal;
            return true;
        });
}

} // namespace

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    uint32_t v = 0;
    for (int l : layers)
        if (l >= 0 && l < 32) v |= 1u << l;
    return {v};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t v = 0;
    for (std::string_view n : names) {
        const int l = NameToLayer(n);
        if (l >= 0) v |= 1u << l;
    }
    return {v};
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? LayerNames()[static_cast<size_t>(layer)] : none;
}

Transform* RaycastHit::transform() const {
    const Collider* c = collider.get();
    return c ? c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    const Collider* c = collider.get();
    return c ? c->gameObject() : nullptr;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0)) return false;
    bool found = false;
    RaycastHit best;
    best.distance = Infinity;
    for (Collider* c : List()) {
        if (!Considered(c, mask)) continue;
        RaycastHit h;
        // The strict comparison keeps the earlier collider in the list when two are equally near.
        // Removals reorder the list, so don't rely on which one wins a tie.
        if (!c->Raycast(ray, maxDistance, h) || !(h.distance < best.distance)) continue;
        best = h;
        best.collider = c;
        found = true;
    }
    // On a miss the caller's hit is left untouched.
    if (found) hit = best;
    return found;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, LayerMask mask) {
    RaycastHit hit;
    if (Raycast(ray, hit, maxDistance, mask)) return hit;
    return std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask) {
    std::vector<RaycastHit> out;
    if (!(maxDistance >= 0)) return out;
    for (Collider* c : List()) {
        if (!Considered(c, mask)) continue;
        RaycastHit h;
        if (!c->Raycast(ray, maxDistance, h)) continue;
        h.collider = c;
        out.push_back(std::move(h));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

const std::vector<Collider*>& Physics::colliders() {
    return List();
}

void Physics::Add(Collider* c) {
    if (c->slot_ >= 0) return;
    InstallParticleCollisions();
    auto& list = List();
    c->slot_ = static_cast<int>(list.size());
    list.push_back(c);
}

void Physics::Remove(Collider* c) {
    // A slot of −1 means not listed, which lets the destructor follow OnDisable without harm.
    if (c->slot_ < 0) return;
    auto& list = List();
    const size_t i = static_cast<size_t>(c->slot_);
    if (i < list.size() && list[i] == c) {
        // The last collider fills the gap, so removal takes constant time but changes the order:
        // taking a from [a, b, c] leaves [c, b], with c's slot now 0. When c is itself the last,
        // it is written over itself and then popped.
        list[i] = list.back();
        list[i]->slot_ = static_cast<int>(i);
        list.pop_back();
    }
    c->slot_ = -1;
}

// The list holds plain pointers, so a collider must leave it before its memory goes.
Collider::~Collider() {
    Physics::Remove(this);
}

void Collider::OnEnable() {
    Physics::Add(this);
}

void Collider::OnDisable() {
    Physics::Remove(this);
}

} // namespace engine
