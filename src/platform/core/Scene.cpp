/*
 * Holds a run's root objects, calls their behaviours' frame methods and destroys or rebuilds the
 * content. A behaviour that begins to run joins up to three lists and keeps its slot in each, so
 * one that stops can be nulled in place while a pass is walking. The late update pass closes up
 * the gaps afterwards. Delayed destroys and reloads are only noted when asked for; ProcessDestroys
 * and ProcessReload act on them later.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/CoreState.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace engine {

Scene& Scene::Active() {
    return RuntimeParts::scene().scene;
}

Scene::Scene() = default;

Scene::~Scene() {
    Clear();
}

// Walks depth first with its own stack, pushing in reverse so that hierarchy order comes out:
// roots A and B, with C under A, are tried as A, C, B.
GameObject* Scene::Find(const std::string& name) const {
    std::vector<const GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        if (go->name() == name) return const_cast<GameObject*>(go);
        const auto& kids = go->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    return nullptr;
}

void Scene::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    // The mark goes on the root, so it covers the whole tree the object is in.
    Active().survivors_.insert(root->gameObject());
}

bool Scene::SurvivesLoad(const GameObject* go) {
    return go &&
           Active().survivors_.count(const_cast<GameObject*>(go)->transform()->root()->gameObject()) > 0;
}

void Scene::AddRoot(GameObject* go, int index) {
    if (std::find(roots_.begin(), roots_.end(), go) != roots_.end()) return;
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(go);
    else
        roots_.insert(roots_.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
    // The set holds bare pointers, so a mark left behind could match a later object at the same
    // address.
    survivors_.erase(go);
}

void Scene::Join(RunList& list, Behaviour* b, RunSlot Behaviour::*slot) {
    b->*slot = static_cast<int>(list.items.size());
    list.items.push_back(b);
}

// A behaviour absent from the list has slot -1 and is passed over, which lets RemoveRunning try
// all three lists. Nulling the entry keeps the other slots valid.
void Scene::Leave(RunList& list, Behaviour* b, RunSlot Behaviour::*slot) {
    const int i = b->*slot;
    if (i >= 0 && i < static_cast<int>(list.items.size()) && list.items[static_cast<size_t>(i)] == b) {
        list.items[static_cast<size_t>(i)] = nullptr;
        ++list.holes;
    }
    b->*slot = -1;
}

void Scene::Compact(RunList& list, RunSlot Behaviour::*slot) {
    // Waits for more than 16 holes that are also over half the list: 17 holes in 40 entries stay,
    // 17 in 30 are squeezed out to leave 13.
    if (list.holes <= 16 || list.holes * 2 <= list.items.size()) return;
    size_t w = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Behaviour* b = list.items[i];
        if (!b) continue;
        b->*slot = static_cast<int>(w);
        list.items[w++] = b;
    }
    list.items.resize(w);
    list.holes = 0;
}

void Scene::AddRunning(Behaviour* b) {
    Join(running_, b, &Behaviour::activeIndex_);
    const uint8_t calls = b->frameCalls();
    if (calls & Behaviour::kUpdate) Join(updating_, b, &Behaviour::updateIndex_);
    if (calls & Behaviour::kLateUpdate) Join(lateUpdating_, b, &Behaviour::lateUpdateIndex_);
}

void Scene::RemoveRunning(Behaviour* b) {
    Leave(running_, b, &Behaviour::activeIndex_);
    Leave(updating_, b, &Behaviour::updateIndex_);
    Leave(lateUpdating_, b, &Behaviour::lateUpdateIndex_);
}

size_t Scene::runningCount() const {
    return running_.items.size() - running_.holes;
}

void Scene::QueueStart(Behaviour* b) {
    if (b->startQueued_) return;
    b->startQueued_ = true;
    startQueue_.emplace_back(b);
}

void Scene::RunStartPass() {
    // Starts queued while this pass runs (objects made in Start) run too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        // Indexed afresh each time, as Start may queue more and move the vector's storage.
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        // Cleared even when the start is skipped, so a behaviour disabled before its turn can be
        // queued again.
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        b->Start();
    }
    startQueue_.clear();
}

void Scene::RunUpdatePass() {
    // Behaviours that begin to run during the pass wait for the next frame.
    const size_t n = updating_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = updating_.items[i];
        if (b && b->started_) b->Update();
    }
}

void Scene::RunLateUpdatePass() {
    const size_t n = lateUpdating_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = lateUpdating_.items[i];
        if (b && b->started_) b->LateUpdate();
    }
    // Compacting moves entries, so it waits until the walk above is over.
    Compact(running_, &Behaviour::activeIndex_);
    Compact(updating_, &Behaviour::updateIndex_);
    Compact(lateUpdating_, &Behaviour::lateUpdateIndex_);
}

void Scene::ForEachRunning(const std::function<void(Behaviour&)>& fn) {
    const size_t n = running_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = running_.items[i];
        if (b) fn(*b);
    }
}

void Scene::ScheduleDestroy(Object* obj, float delay) {
    // Due by game time, so a time scale of 0 holds it off; a negative delay counts as 0.
    destroys_.push_back({Ref<Object>(obj), Time::time() + std::max(0.0f, delay)});
}

void Scene::ProcessDestroys(bool /*endOfFrame*/) {
    if (destroys_.empty()) return;
    const double now = Time::time();
    // Most frames have objects waiting (labels that fade for seconds) and none due.
    if (std::none_of(destroys_.begin(), destroys_.end(),
                     [now](const PendingDestroy& d) { return d.due <= now; }))
        return;
    // Split before anything is destroyed, so that a destroy scheduled meanwhile lands in the
    // settled list and waits for a later call.
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_)
        (d.due <= now ? due : later).push_back(std::move(d));
    destroys_ = std::move(later);
    for (auto& d : due)
        if (Object* o = d.target.get()) DestroyImmediate(o);
}

void Scene::Load(BuildFunction build) {
    build_ = std::move(build);
    ++loadCount_;
    if (build_) build_(*this);
}

void Scene::Reload() {
    reloadPending_ = true;
}

void Scene::ProcessReload() {
    if (!reloadPending_) return;
    // Cleared first, so a Reload asked for while destroying or building stays pending for the next
    // call.
    reloadPending_ = false;
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!SurvivesLoad(r)) doomed.push_back(r);
    for (GameObject* r : doomed)
        DestroyImmediate(r);
    ++loadCount_;
    if (build_) build_(*this);
}

// Objects go first, so that they leave the lists while their slots still match; what remains is
// then emptied. loadCount_ carries on from its old value.
void Scene::Clear() {
    std::vector<GameObject*> all = roots_;
    for (GameObject* r : all)
        DestroyImmediate(r);
    roots_.clear();
    routines_.StopEverything();
    running_ = {};
    updating_ = {};
    lateUpdating_ = {};
    startQueue_.clear();
    destroys_.clear();
    build_ = nullptr;
    reloadPending_ = false;
    survivors_.clear();
}

} // namespace engine
