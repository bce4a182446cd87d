#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Transient.h"

namespace engine {

// Position, rotation and scale of a scene object, and its place in the hierarchy.
class Transform : public Component {
  public:
    Transform() = default;
    Transform(const Transform&) = default;
    ~Transform() override;
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<Transform>(*this); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: scene root). With worldPositionStays
    // the world position, rotation and scale are kept; otherwise the local ones.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_->size()); }
    Transform* GetChild(int index) const { return children_->at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;

    // Local values.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    // Euler angles in degrees.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World values.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    // Grows whenever the world matrix of this transform may have changed.
    uint64_t version() const;

    // Change tracking for the UI layout pass: set on a transform and all its
    // ancestors by every change the layout reads (local position, hierarchy
    // and sibling order, active state, components and their enabled state,
    // layout properties), and cleared by the pass, which then skips subtrees
    // where nothing changed. A set flag implies a set flag on the parent.
    bool layoutDirty() const { return layoutDirty_; }
    void MarkLayoutDirty();
    // The same, and the direct children too: a change of this object's
    // components can make a child start or stop being a layout root.
    void MarkLayoutDirtyWithChildren();
    // Every transform of the subtree and the ancestors.
    void MarkLayoutDirtyTree();
    void ClearLayoutDirty() { layoutDirty_ = false; }

  protected:
    // Called whenever the world matrix of this transform becomes stale.
    virtual void OnTransformChanged() {}
    virtual void OnParentChanged() {}
    void MarkDirty();

  private:
    friend class GameObject;
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // A copy has no place in a hierarchy until it is given one, and works out its own matrices.
    Transient<Transform*> parent_;
    Transient<std::vector<Transform*>> children_;
    mutable Transient<glm::mat4, 1> world_;
    mutable Transient<bool, true> dirty_;
    // The inverse of world_, worked out when first asked after world_ changed:
    // pointer hit tests ask it of the same still rectangles frame after frame.
    mutable Transient<glm::mat4, 1> inverse_;
    mutable Transient<bool, true> inverseStale_;
    mutable Transient<uint64_t, 1> version_;
    Transient<bool, true> layoutDirty_;
};

} // namespace engine
