#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
std::unordered_set<const GameObject*>& Survivors() {
    static auto* s = new std::unordered_set<const GameObject*>();
    return *s;
}
} // namespace

Scene& Scene::Active() {
    static Scene* scene = new Scene();
    return *scene;
}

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
    Survivors().insert(root->gameObject());
}

bool Scene::SurvivesLoad(const GameObject* go) {
    return go && Survivors().count(const_cast<GameObject*>(go)->transform()->root()->gameObject()) > 0;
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
    Survivors().erase(go);
}

void Scene::AddRunning(Behaviour* b) {
    b->activeIndex_ = static_cast<int>(running_.size());
    running_.push_back(b);
    runningCalls_.push_back(b->frameCalls());
}

void Scene::RemoveRunning(Behaviour* b) {
    if (b->activeIndex_ >= 0 && b->activeIndex_ < static_cast<int>(running_.size()) &&
        running_[static_cast<size_t>(b->activeIndex_)] == b) {
        running_[static_cast<size_t>(b->activeIndex_)] = nullptr;
        runningCalls_[static_cast<size_t>(b->activeIndex_)] = 0;
        ++runningHoles_;
    }
    b->activeIndex_ = -1;
}

size_t Scene::runningCount() const {
    return running_.size() - runningHoles_;
}

void Scene::QueueStart(Behaviour* b) {
    if (b->startQueued_) return;
    b->startQueued_ = true;
    startQueue_.emplace_back(b);
}

void Scene::RunStartPass() {
    // Starts queued while this pass runs (objects made in Start) run too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue;
        b->started_ = true;
        b->Start();
    }
    startQueue_.clear();
}

void Scene::RunUpdatePass() {
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!(runningCalls_[i] & Behaviour::kUpdate)) continue;
        Behaviour* b = running_[i];
        if (b && b->started_) b->Update();
    }
}

void Scene::RunLateUpdatePass() {
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!(runningCalls_[i] & Behaviour::kLateUpdate)) continue;
        Behaviour* b = running_[i];
        if (b && b->started_) b->LateUpdate();
    }
    if (runningHoles_ > 32 && runningHoles_ * 2 > running_.size()) {
        size_t w = 0;
        for (size_t i = 0; i < running_.size(); ++i) {
            Behaviour* b = running_[i];
            if (!b) continue;
            b->activeIndex_ = static_cast<int>(w);
            runningCalls_[w] = runningCalls_[i];
            running_[w++] = b;
        }
        running_.resize(w);
        runningCalls_.resize(w);
        runningHoles_ = 0;
    }
}

void Scene::ForEachRunning(const std::function<void(Behaviour&)>& fn) {
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = running_[i];
        if (b) fn(*b);
    }
}

void Scene::ScheduleDestroy(Object* obj, float delay) {
    destroys_.push_back({Ref<Object>(obj), Time::time() + std::max(0.0f, delay)});
}

void Scene::ProcessDestroys(bool /*endOfFrame*/) {
    if (destroys_.empty()) return;
    const double now = Time::time();
    // Most frames have objects waiting (labels that fade for seconds) and none due.
    if (std::none_of(destroys_.begin(), destroys_.end(),
                     [now](const PendingDestroy& d) { return d.due <= now; }))
        return;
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
    reloadPending_ = false;
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!SurvivesLoad(r)) doomed.push_back(r);
    for (GameObject* r : doomed)
        DestroyImmediate(r);
    ++loadCount_;
    if (build_) build_(*this);
}

void Scene::Clear() {
    std::vector<GameObject*> all = roots_;
    for (GameObject* r : all)
        DestroyImmediate(r);
    roots_.clear();
    routines_.StopEverything();
    running_.clear();
    runningCalls_.clear();
    runningHoles_ = 0;
    startQueue_.clear();
    destroys_.clear();
    build_ = nullptr;
    reloadPending_ = false;
    Survivors().clear();
}

} // namespace engine
