#pragma once
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace engine {

// A box in its object's local space (centre and size), turned and scaled with
// the transform. A size of 0 on an axis makes a flat rectangle, which a ray
// crossing that axis still hits.
class BoxCollider : public Copyable<BoxCollider, Collider> {
  public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c) { center_ = c; }
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s) { size_ = glm::abs(s); }

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
    Bounds bounds() const override;

  private:
    const glm::mat4& WorldToLocal() const;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    // The inverse of the transform's matrix, kept until the transform changes.
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable uint64_t cachedVersion_ = 0;
};

} // namespace engine
