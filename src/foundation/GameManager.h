#pragma once
#include <any>
#include <functional>
#include <vector>

#include "foundation/GameServices.h"
#include "foundation/EventKey.h"
#include "foundation/GameState.h"
#include "foundation/Manager.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

// The root of the game: holds the ordered managers, broadcasts the lifecycle
// operations to them in list order, announces each broadcast on the event bus
// and keeps the process-wide game state. It also commits the preference store
// to its file: at the end of every frame that left changes pending, whenever
// the application gains or loses focus or is paused, and when it quits.
class GameManager : public engine::Copyable<GameManager, Manager> {
  public:
    using ActionManager = std::function<void(IManager&)>;

    // The registered instance. Without one, the first GameManager in the scene
    // is registered and initialised; null when the scene has none.
    static GameManager* Instance();

    std::vector<engine::Ref<Manager>>& Managers() { return managers; }

    // The first manager of the list whose class is T or derives from T.
    template <class T> T* GetManager() const {
        for (const auto& m : managers)
            if (T* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }

    void Init() override;
    void StartGame() override;
    void RePlay() override;
    void Next() override;
    void Win() override;
    void Lose() override;

    // State back to None, then the scene is built again (at the end of the frame).
    void Reload();
    void SendEvent(EventKey eventName, const std::any& data = {});

    static void SetState(GameState state) { gameState() = state; }
    static bool IsState(GameState state) { return gameState() == state; }
    static GameState State() { return gameState(); }

    // Appends the manager and runs its Init at once.
    virtual void AddThread(Manager* manager);
    // Removes the first occurrence; nothing when absent.
    virtual void RemoveThread(Manager* manager);

    // Registration happens in the creation step: the first GameManager to be
    // created (or asked for) registers itself and runs Init; others stay inert.
    void Awake() override;
    void OnEnable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  protected:
    // Applies the action to every manager in order. An empty or destroyed
    // entry is logged as "Manager not found" and skipped.
    virtual void RunAllAction(const ActionManager& actionManager);

  private:
    void Broadcast(const ActionManager& action, EventKey key);
    engine::Routine CommitAtFrameEnd();

    // Saved with the scene; the managers that receive the broadcasts.
    std::vector<engine::Ref<Manager>> managers;

    static engine::Ref<GameManager>& instance() { return GameServices::Current().InstanceOf<GameManager>(); }
    struct RunState {
        GameState state = GameState::None;
    };
    static GameState& gameState() { return GameServices::Current().Get<RunState>().state; }
};
