#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/render/Ray.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

// Which layers a query considers: bit n stands for layer n (0–31).
struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static LayerMask Of(std::initializer_list<int> layers);
    // By layer names (see NameToLayer); unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    // Layer names are content: the scene's author gives them.
    static void SetLayerName(int layer, std::string name);
    // The layer with that name, or −1.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
};

// The nearest crossing of a ray with a collider.
struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    Transform* transform() const;
    GameObject* gameObject() const;
};

// Ray casts against the colliders in play. Colliders lie in world space as
// their transforms place them at the moment of the query.
class Physics {
  public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest collider on a layer of `mask` that `ray` meets within
    // `maxDistance` (a ray starting inside a box hits it at distance 0).
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             LayerMask mask = LayerMask::All());
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        LayerMask mask = LayerMask::All());
    // Every collider met, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              LayerMask mask = LayerMask::All());

    // The colliders in play (enabled, on active objects), in no particular order.
    static const std::vector<Collider*>& colliders();

  private:
    friend class Collider;
    static void Add(Collider* c);
    static void Remove(Collider* c);
};

} // namespace engine
