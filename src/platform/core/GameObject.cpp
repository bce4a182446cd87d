/*
 * Builds, copies, activates and destroys trees of scene objects. The registry owns the objects,
 * each object owns its components, and parent links and scene pointers are plain pointers that
 * have to be undone before the owner lets go. Lifecycle calls run user code that may change the
 * very tree being walked, so the walks use indexes, Ref handles and flags set ahead of the calls.
 * Instantiate completes and links a whole copy before its first Awake, and DestroyTree finishes
 * all callbacks before it frees anything.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/core/CoreState.h"
#include "platform/core/InstantiateContext.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace engine {
namespace {

std::unordered_map<const GameObject*, std::unique_ptr<GameObject>>& Registry() {
    return RuntimeParts::objects().owned;
}

} // namespace

ObjectRegistry::~ObjectRegistry() {
    // Roots are gathered first because destroying a tree erases entries from the map being walked.
    // A callback may also destroy another root, hence the look-up before each one.
    std::vector<GameObject*> roots;
    for (const auto& [key, go] : owned)
        if (!go->transform()->parent()) roots.push_back(go.get());
    for (GameObject* go : roots)
        if (owned.count(go)) DestroyImmediate(go);
    owned.clear();
}

// Lifecycle steps of one behaviour; each is idempotent.
struct Lifecycle {
    static void Awake(Behaviour* b) {
        if (b->awakened_ || b->destroying_) return;
        // Set before the call, so that an Awake which leads back here does not run twice.
        b->awakened_ = true;
        b->Awake();
    }
    static void Enable(Behaviour* b, Scene* scene) {
        if (!b->enabled_ || b->enableCalled_ || b->destroying_) return;
        // The flag and the scene's lists are updated before OnEnable, so an OnEnable that disables
        // its own behaviour finds something for Disable to undo.
        b->enableCalled_ = true;
        scene->AddRunning(b);
        if (!b->started_) scene->QueueStart(b);
        b->OnEnable();
    }
    static void Disable(Behaviour* b, Scene* scene) {
        // Pairs OnDisable with an earlier OnEnable. It does not look at enabled_, so it also works
        // once that flag has been turned off.
        if (!b->enableCalled_) return;
        b->enableCalled_ = false;
        scene->RemoveRunning(b);
        b->OnDisable();
    }
};

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : Object(std::move(name)) {
    transform_ = transform.get();
    transform->gameObject_ = this;
    // The transform is the first component; CloneTree relies on this when it copies the others
    // from index 1.
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> t,
                                   bool asTemplate) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(t)));
    GameObject* go = owned.get();
    Registry().emplace(go, std::move(owned));
    // A child takes its parent's scene, so a child of a template is a template too. Without a
    // parent, the object becomes a root of the active scene, or stays outside any scene when
    // asTemplate is set.
    if (parent) {
        GameObject* p = parent->gameObject();
        go->scene_ = p->scene_;
        go->transform_->parent_ = parent;
        parent->children_->push_back(go->transform_);
        parent->MarkLayoutDirty();
        // A new object's own flag is true, so its state in the hierarchy is simply the parent's.
        go->activeInHierarchy_ = p->activeInHierarchy_;
        go->transform_->OnParentChanged();
    } else if (!asTemplate) {
        go->scene_ = &Scene::Active();
        go->scene_->AddRoot(go);
    }
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateImpl(std::move(name), parent, std::make_unique<Transform>(), false);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    return CreateImpl(std::move(name), nullptr, std::make_unique<Transform>(), true);
}

GameObject* GameObject::Find(const std::string& name) {
    return Scene::Active().Find(name);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    if (destroying_) throw std::logic_error("AddComponent on an object being destroyed");
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    transform_->MarkLayoutDirtyWithChildren();
    // On an inactive object or a template the component gets no call here; ActivateComponents
    // wakes it if the object becomes active in a scene.
    if (scene_ && activeInHierarchy_) {
        if (auto* b = detail::ComponentCast<Behaviour>(raw)) {
            // Awake may destroy this object or the component at once.
            Ref<GameObject> self(this);
            Ref<Behaviour> alive(b);
            Lifecycle::Awake(b);
            if (self && alive && activeInHierarchy_ && !destroying_) Lifecycle::Enable(b, scene_);
        }
    }
}

void GameObject::RemoveComponent(Component* c) {
    auto it =
        std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    if (auto* b = detail::ComponentCast<Behaviour>(c)) {
        if (b->destroying_) return;
        // Marked before any callback, so a nested removal of the same component returns early and
        // Enable refuses it.
        b->destroying_ = true;
        if (scene_) {
            scene_->routines().StopAll(b);
            Lifecycle::Disable(b, scene_);
        }
        if (b->awakened_) b->OnDestroy();
    }
    // OnDisable and OnDestroy may add or remove components, which invalidates the earlier
    // iterator, so the position is looked up again.
    it = std::find_if(components_.begin(), components_.end(), [&](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
    transform_->MarkLayoutDirtyWithChildren();
}

void GameObject::SetActive(bool active) {
    activeSelf_ = active;
    Transform* p = transform_->parent();
    // A root has no parent to hold it back and counts as having an active one.
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (Transform* c : transform_->children())
        c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && !destroying_;
    // An unchanged state ends the walk: the children depend on this value alone, so switching off
    // a parent does not revisit what lies below an already inactive child.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    transform_->MarkLayoutDirty();
    Ref<GameObject> self(this);
    if (scene_) {
        if (now)
            ActivateComponents();
        else
            DeactivateComponents();
    }
    if (!self) return; // destroyed by one of its own components
    // Callbacks may destroy or reparent children, so the walk goes over a list of handles instead
    // of the live child list.
    std::vector<Ref<GameObject>> kids;
    for (Transform* child : transform_->children())
        kids.emplace_back(child->gameObject());
    // Passes the current member, not `now`, since a callback may have switched this object again
    // in the meantime.
    for (auto& child : kids)
        if (child && self) child->RefreshActive(activeInHierarchy_);
}

// Each lifecycle call may destroy this object, deactivate it, or add and remove
// components: the loop checks again after every call.
void GameObject::ActivateComponents() {
    Ref<GameObject> self(this);
    // Components added during the loop are reached as well, and an index stays usable when the
    // vector reallocates. A behaviour already awake and enabled passes through unchanged.
    for (size_t i = 0; self && i < components_.size() && activeInHierarchy_; ++i) {
        if (auto* b = detail::ComponentCast<Behaviour>(components_[i].get())) {
            Ref<Behaviour> alive(b);
            Lifecycle::Awake(b);
            if (!self || !alive || !activeInHierarchy_) break;
            Lifecycle::Enable(b, scene_);
        }
    }
}

void GameObject::DeactivateComponents() {
    Ref<GameObject> self(this);
    for (size_t i = 0; self && i < components_.size(); ++i) {
        if (auto* b = detail::ComponentCast<Behaviour>(components_[i].get())) {
            // Stands outside Disable's own check, so routines hosted by a disabled behaviour end
            // too.
            scene_->routines().StopAll(b);
            Lifecycle::Disable(b, scene_);
        }
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_->children())
        c->gameObject()->SetSceneRecursive(scene);
}

namespace {

// Sets no flag itself; it lists the tree with parents before children and the caller marks the
// objects. For A holding B and C, with D under B, the order is A, B, D, C.
void MarkDestroying(GameObject* go, std::vector<GameObject*>& order) {
    order.push_back(go);
    for (Transform* c : go->transform()->children())
        MarkDestroying(c->gameObject(), order);
}

} // namespace

void GameObject::DestroyTree() {
    if (destroying_) return;
    std::vector<GameObject*> order;
    MarkDestroying(this, order);
    // The whole tree is marked before any callback. From then on AddComponent throws,
    // RefreshActive cannot activate an object, and a nested DestroyTree on a member returns at
    // once, which keeps the raw pointers in `order` valid.
    for (GameObject* go : order)
        go->destroying_ = true;

    // Every behaviour of the tree is disabled first, then told it is destroyed.
    for (GameObject* go : order) {
        // Templates receive no lifecycle calls and go straight to being freed.
        if (!go->scene_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            if (auto* b = detail::ComponentCast<Behaviour>(go->components_[i].get())) {
                go->scene_->routines().StopAll(b);
                Lifecycle::Disable(b, go->scene_);
            }
        }
        go->activeInHierarchy_ = false;
    }
    // A separate pass, so an OnDestroy that looks at other behaviours of the tree finds them
    // already disabled.
    for (GameObject* go : order) {
        if (!go->scene_) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            if (auto* b = detail::ComponentCast<Behaviour>(go->components_[i].get())) {
                b->destroying_ = true;
                if (b->awakened_) b->OnDestroy();
            }
        }
    }

    // Done while the transforms still exist, so the surviving parent is not left pointing at a
    // freed child.
    transform_->DetachFromParent();
    // Children before parents, so no object outlives the one it hangs under.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        Registry().erase(*it);
}

// Copies one object and then its children, recording each original with its copy in ctx for the
// later Remap. The copies have no scene yet and no lifecycle call runs.
GameObject* GameObject::CloneTree(const GameObject* src, InstantiateContext& ctx) {
    auto tc = src->transform_->CloneComponent();
    std::unique_ptr<Transform> t(static_cast<Transform*>(tc.release()));
    auto owned = std::unique_ptr<GameObject>(new GameObject(src->name(), std::move(t)));
    GameObject* go = owned.get();
    Registry().emplace(go, std::move(owned));
    ctx.Map(src, go);
    ctx.Map(src->transform_, go->transform_);
    go->activeSelf_ = src->activeSelf_;
    go->layer_ = src->layer_;
    for (size_t i = 1; i < src->components_.size(); ++i) {
        auto c = src->components_[i]->CloneComponent();
        ctx.Map(src->components_[i].get(), c.get());
        // Set directly rather than through Attach, which could wake the component before the tree
        // is complete.
        c->gameObject_ = go;
        go->components_.push_back(std::move(c));
    }
    for (Transform* child : src->transform_->children()) {
        GameObject* cc = CloneTree(child->gameObject(), ctx);
        cc->transform_->parent_ = go->transform_;
        go->transform_->children_->push_back(cc->transform_);
    }
    return go;
}

void GameObject::InitActive(bool parentActive) {
    // Fills in the cached state without callbacks, so the first Awake already sees correct flags
    // throughout the copy.
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (Transform* c : transform_->children())
        c->gameObject()->InitActive(activeInHierarchy_);
}

// Runs the lifecycle calls parents first, stopping at inactive objects. A copy placed under a
// template has no scene and gets none.
void GameObject::ActivateTree() {
    if (!activeInHierarchy_ || !scene_) return;
    Ref<GameObject> self(this);
    ActivateComponents();
    if (!self) return;
    std::vector<Ref<GameObject>> kids;
    for (Transform* c : transform_->children())
        kids.emplace_back(c->gameObject());
    for (auto& c : kids)
        if (c && self) c->ActivateTree();
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) throw std::invalid_argument("Instantiate: the object to copy is null");
    GameObject* copy = nullptr;
    {
        // The block closes the context before any Awake runs; an Instantiate called from there
        // opens its own.
        InstantiateContext ctx;
        copy = GameObject::CloneTree(original, ctx);
        // Waits for the whole tree, because a handle may point to an object that is copied after
        // its holder.
        ctx.Remap();
    }
    // A template parent has a null scene, which makes the copy part of that template.
    Scene* target = parent ? parent->gameObject()->scene_ : &Scene::Active();
    copy->SetSceneRecursive(target);
    Transform* t = copy->transform_;
    if (parent) {
        t->parent_ = parent;
        parent->children_->push_back(t);
        parent->MarkLayoutDirty();
        t->OnParentChanged();
    } else if (target) {
        target->AddRoot(copy);
    }
    // Comes after the parent link, since the local values that give the original's world placement
    // depend on the new parent.
    if (worldPositionStays) {
        t->SetPosition(original->transform_->position());
        t->SetRotation(original->transform_->rotation());
    }
    t->MarkDirty();
    // The flags of the whole tree have to be ready before ActivateTree, which reads them to decide
    // whom to wake.
    copy->InitActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
    copy->ActivateTree();
    return copy;
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    // Awake and OnEnable run inside this call, before the given position and rotation are applied,
    // so they see the local values copied from the original.
    GameObject* copy = Instantiate(original, parent, false);
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    return copy;
}

} // namespace engine
