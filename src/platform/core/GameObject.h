#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;
class InstantiateContext;
struct Lifecycle;

// A scene object: a name, an active flag, a layer, a transform and components.
// Objects are created in the active scene, or as templates (outside any scene,
// receiving no lifecycle moments) that Instantiate copies into the scene.
class GameObject final : public Object {
  public:
    // In the active scene, under `parent` when given (a template child when the parent is a template).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same, with a transform of another kind (for example a UI rectangle).
    template <class TTransform> static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateImpl(std::move(name), parent, std::make_unique<TTransform>(), false);
    }
    // A template root: kept outside the scene.
    static GameObject* CreateTemplate(std::string name);
    template <class TTransform> static GameObject* CreateTemplateWith(std::string name) {
        return CreateImpl(std::move(name), nullptr, std::make_unique<TTransform>(), true);
    }

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return scene_ == nullptr; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first active object with this name in the active scene.
    static GameObject* Find(const std::string& name);

  private:
    friend class Scene;
    friend class Transform;
    friend class InstantiateContext;
    friend struct Lifecycle;
    friend void DestroyImmediate(Object*);
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> t,
                                  bool asTemplate);

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        for (const auto& c : components_)
            if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c);
    void RemoveComponent(Component* c);
    // Brings the cached active state in line with the flags after a change.
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void SetSceneRecursive(Scene* scene);
    void DestroyTree();
    static GameObject* CloneTree(const GameObject* src, InstantiateContext& ctx);
    void InitActive(bool parentActive);
    void ActivateTree();

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    int layer_ = 0;
};

// Copies a template (or any object) with its whole hierarchy. Handles inside
// the copy that pointed into the original point into the copy. The copy is put
// under `parent` (scene root when null), keeping its local values unless
// worldPositionStays; an active original gives an active copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

// Copies the object holding `component` and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr, bool worldPositionStays = false) {
    const GameObject* go = component->gameObject();
    size_t index = 0;
    for (; index < go->components().size(); ++index)
        if (go->components()[index].get() == component) break;
    GameObject* copy = Instantiate(go, parent, worldPositionStays);
    return static_cast<T*>(copy->components()[index].get());
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

} // namespace engine
