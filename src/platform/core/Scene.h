#pragma once
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"

namespace engine {

// The loaded scene: its root objects, the running behaviours and their routines.
class Scene {
  public:
    using BuildFunction = std::function<void(Scene&)>;

    // A run's scene (the Runtime owns it); dropping it destroys every object in it.
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The current run's scene.
    static Scene& Active();

    const std::vector<GameObject*>& roots() const { return roots_; }

    // The first active object (in hierarchy order) carrying a component of type T.
    template <class T> T* FindFirstObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // The first active object with this name, searching the whole hierarchy.
    GameObject* Find(const std::string& name) const;

    // Marks a root object (or the root of the given object) to survive Reload.
    static void DontDestroyOnLoad(GameObject* go);
    static bool SurvivesLoad(const GameObject* go);

    // Sets the function that builds the scene's content, and builds it now.
    void Load(BuildFunction build);
    // At the end of the frame: destroys every object that does not survive
    // loads and runs the build function again.
    void Reload();
    bool reloadPending() const { return reloadPending_; }
    int loadCount() const { return loadCount_; }

    // Destroys every object, surviving or not (a new Application, tests).
    void Clear();

    RoutineScheduler& routines() { return routines_; }

    // Frame passes, called by Application.
    void RunStartPass();
    void RunUpdatePass();
    void RunLateUpdatePass();
    void ForEachRunning(const std::function<void(Behaviour&)>& fn);
    void ProcessDestroys(bool endOfFrame);
    void ProcessReload();

    void ScheduleDestroy(Object* obj, float delay);
    size_t runningCount() const;

  private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend struct Lifecycle;
    friend GameObject* Instantiate(const GameObject*, Transform*, bool);

    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    void AddRunning(Behaviour* b);
    void RemoveRunning(Behaviour* b);
    void QueueStart(Behaviour* b);

    std::vector<GameObject*> roots_;
    // The roots that survive Reload.
    std::unordered_set<const GameObject*> survivors_;
    // Running behaviours in the order they began to run, with holes (null)
    // where some stopped; each behaviour keeps its slot in every list it is in.
    using RunSlot = Transient<int, -1>;
    struct RunList {
        std::vector<Behaviour*> items;
        size_t holes = 0;
    };
    static void Join(RunList& list, Behaviour* b, RunSlot Behaviour::*slot);
    static void Leave(RunList& list, Behaviour* b, RunSlot Behaviour::*slot);
    static void Compact(RunList& list, RunSlot Behaviour::*slot);
    RunList running_;
    // The running behaviours whose type overrides Update, and LateUpdate: a
    // few among hundreds, so the frame walks only these.
    RunList updating_;
    RunList lateUpdating_;
    std::vector<Ref<Behaviour>> startQueue_;
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    RoutineScheduler routines_;
    BuildFunction build_;
    bool reloadPending_ = false;
    int loadCount_ = 0;
};

} // namespace engine
