/*
 * Keeps each object's local position, rotation and scale and works out its world matrix only when
 * it is read. A change marks the subtree dirty; a read brings the ancestors up to date first, so
 * everything below a dirty transform is dirty too and MarkDirty can stop there. Layout flags run
 * the other way, from a changed transform up through its ancestors. SetParent ties these together
 * with scene membership and active state.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

Transform::~Transform() = default;

void Transform::MarkDirty() {
    // Counted even when already dirty, since a second change may come before any read.
    ++version_;
    if (dirty_) return;
    dirty_ = true;
    OnTransformChanged();
    for (Transform* c : children_)
        c->MarkDirty();
}

// Stops climbing at the first flagged ancestor, whose own ancestors are flagged already.
void Transform::MarkLayoutDirty() {
    layoutDirty_ = true;
    for (Transform* t = parent_; t && !t->layoutDirty_; t = t->parent_)
        t->layoutDirty_ = true;
}

void Transform::MarkLayoutDirtyWithChildren() {
    for (Transform* c : children_)
        c->layoutDirty_ = true;
    MarkLayoutDirty();
}

void Transform::MarkLayoutDirtyTree() {
    struct Down {
        static void Run(Transform* t) {
            // Goes on to the children whatever the flag was, because a flagged parent says nothing
            // about its children.
            t->layoutDirty_ = true;
            for (Transform* c : t->children_)
                Run(c);
        }
    };
    Down::Run(this);
    if (parent_) parent_->MarkLayoutDirty();
}

uint64_t Transform::version() const {
    // Cleans this transform and its ancestors, so the next change above reaches it again; left
    // dirty, it could be cut off by MarkDirty's early return and its version would stand still.
    localToWorldMatrix();
    return version_;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: at x position 5 with scale 2 and
        // no rotation, local x 1 lands at 7.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
        inverseStale_ = true;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    const glm::mat4& world = localToWorldMatrix();
    if (inverseStale_) {
        inverse_ = glm::inverse(world);
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    // Compared before storing, so setting the same position again leaves the layout flags alone.
    if (p != localPosition_) MarkLayoutDirty();
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    if (parent_)
        SetLocalPosition(parent_->InverseTransformPoint(p));
    else
        SetLocalPosition(p);
}

glm::quat Transform::rotation() const {
    // Built from the rotations up the chain, not taken from the matrix, so scale cannot distort
    // it.
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    // With the parent turned 90 degrees about y, asking for 120 about y stores 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

// A per-axis product that leaves rotation out, so it is only approximate when a turned child sits
// under uneven scale.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // The zero w drops the translation but keeps scale, unlike TransformDirection, which only
    // turns.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

// Counts a transform as its own child, which is how SetParent refuses to put an object under
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (parent_) {
        parent_->MarkLayoutDirty();
        auto& sib = parent_->children_.get();
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
    } else if (gameObject() && gameObject()->scene()) {
        gameObject()->scene()->RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this))
        throw std::logic_error("SetParent: an object cannot be put under its own descendant");
    // Read before detaching, while the old parent still takes part.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    GameObject* go = gameObject();
    Scene* oldScene = go->scene();

    DetachFromParent();
    parent_ = newParent;
    Scene* newScene = newParent ? newParent->gameObject()->scene() : oldScene;
    if (newParent) newParent->children_->push_back(this);
    if (newScene != oldScene) go->SetSceneRecursive(newScene);
    if (!newParent && newScene) newScene->AddRoot(go);

    if (worldPositionStays) {
        if (parent_) {
            // Written straight to the fields, as the marks below cover all three at once.
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::inverse(parent_->rotation()) * worldRot;
            const glm::vec3 ps = parent_->lossyScale();
            // Divides per axis, world 6 under a parent of 2 giving 3; a parent axis of 0 gives 0
            // instead of dividing by zero.
            localScale_ = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                    ps.z != 0 ? worldScale.z / ps.z : 0);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    // The moved part may now be laid out under another canvas, at another scale.
    MarkLayoutDirtyTree();
    OnParentChanged();

    const bool parentActive = parent_ ? parent_->gameObject()->activeInHierarchy() : true;
    if (newScene && !oldScene) {
        // A template part brought into the scene starts its life here.
        go->InitActive(parentActive);
        go->ActivateTree();
    } else {
        go->RefreshActive(parentActive);
    }
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> rootList;
    if (parent_) {
        list = &parent_->children_.get();
    } else if (gameObject()->scene()) {
        for (GameObject* r : gameObject()->scene()->roots())
            rootList.push_back(r->transform());
        list = &rootList;
    } else {
        return 0;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& sib = parent_->children_.get();
        // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C.
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        index = std::clamp(index, 0, static_cast<int>(sib.size()));
        sib.insert(sib.begin() + index, this);
    } else if (Scene* s = gameObject()->scene()) {
        s->RemoveRoot(gameObject());
        s->AddRoot(gameObject(), index);
    }
    if (parent_) parent_->MarkLayoutDirty();
    MarkDirty();
}

void Transform::SetAsLastSibling() {
    // Far past the end of any real list, so it is clamped or appended.
    SetSiblingIndex(1 << 30);
}

// Follows the first child that matches at each level and never backs up to try a namesake.
// Inactive children count too, and an empty path gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

} // namespace engine
