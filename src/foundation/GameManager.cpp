#include "foundation/GameManager.h"

#include "foundation/EventDispatcher.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/StoreError.h"

namespace {
// Built once, reused by every broadcast.
const GameManager::ActionManager& InitAction() {
    static const GameManager::ActionManager a = [](IManager& m) { m.Init(); };
    return a;
}
const GameManager::ActionManager& StartGameAction() {
    static const GameManager::ActionManager a = [](IManager& m) { m.StartGame(); };
    return a;
}
const GameManager::ActionManager& RePlayAction() {
    static const GameManager::ActionManager a = [](IManager& m) { m.RePlay(); };
    return a;
}
const GameManager::ActionManager& NextAction() {
    static const GameManager::ActionManager a = [](IManager& m) { m.Next(); };
    return a;
}
const GameManager::ActionManager& WinAction() {
    static const GameManager::ActionManager a = [](IManager& m) { m.Win(); };
    return a;
}
const GameManager::ActionManager& LoseAction() {
    static const GameManager::ActionManager a = [](IManager& m) { m.Lose(); };
    return a;
}
} // namespace

GameManager* GameManager::Instance() {
    if (!instance()) {
        GameManager* found = engine::Scene::Active().FindFirstObjectOfType<GameManager>();
        if (!found) return nullptr;
        instance() = found;
        found->Init();
    }
    return instance().get();
}

void GameManager::Awake() {
    if (instance()) return;
    instance() = this;
    Init();
}

void GameManager::OnEnable() {
    if (instance().get() == this) StartRoutine(CommitAtFrameEnd());
}

engine::Routine GameManager::CommitAtFrameEnd() {
    for (;;) {
        co_await engine::EndOfFrame{};
        // After the frame is drawn: what this frame wrote reaches the file before
        // the next one starts. A refused commit stays pending and is tried again
        // next frame.
        IPlayerPrefs::CommitPending();
    }
}

// Listeners hear the event after the managers have run, so they can rely on the managers' work
// being done. The payload is an empty std::any.
void GameManager::Broadcast(const ActionManager& action, EventKey key) {
    RunAllAction(action);
    SendEvent(key, {});
}

void GameManager::Init() {
    Broadcast(InitAction(), EventKey::MANAGER_INIT);
}
void GameManager::StartGame() {
    Broadcast(StartGameAction(), EventKey::MANAGER_STARTGAME);
    // Set last: managers and listeners reached by the broadcast still see the previous state, and
    // a state they set themselves is overwritten here. The other operations follow the same order.
    SetState(GameState::Playing);
}
void GameManager::RePlay() {
    Broadcast(RePlayAction(), EventKey::MANAGER_REPLAY);
    SetState(GameState::Playing);
}
void GameManager::Next() {
    Broadcast(NextAction(), EventKey::MANAGER_NEXT);
    SetState(GameState::Playing);
}
void GameManager::Win() {
    Broadcast(WinAction(), EventKey::MANAGER_WIN);
    SetState(GameState::Win);
}
void GameManager::Lose() {
    Broadcast(LoseAction(), EventKey::MANAGER_LOSE);
    SetState(GameState::Lose);
}

void GameManager::RunAllAction(const ActionManager& actionManager) {
    // By index: a manager may add or remove managers while it runs.
    for (size_t i = 0; i < managers.size(); ++i) {
        // Fetched anew on each pass, since an entry's object may have been destroyed by an earlier
        // manager. The size is re-read too, so a manager appended during the run is still reached.
        Manager* m = managers[i].get();
        if (!m) {
            engine::Log::Error("Manager not found");
            continue;
        }
        actionManager(*m);
    }
}

void GameManager::Reload() {
    // The state is static and outlives the scene, so rebuilding the scene would not reset it.
    SetState(GameState::None);
    engine::Scene::Active().Reload();
}

void GameManager::SendEvent(EventKey eventName, const std::any& data) {
    EventDispatcher::Instance().Dispatch(eventName, data);
}

void GameManager::AddThread(Manager* manager) {
    // A null manager is still appended, without an Init; later broadcasts log and skip it. The
    // entry is in the list before Init runs, so GetManager can already find it from there.
    managers.emplace_back(manager);
    if (manager) manager->Init();
}

void GameManager::RemoveThread(Manager* manager) {
    for (auto it = managers.begin(); it != managers.end(); ++it) {
        // Compares the live pointer, so passing null removes the first empty or destroyed entry.
        if (it->get() == manager) {
            managers.erase(it);
            // Erasing invalidates the iterator, so the loop must not continue.
            return;
        }
    }
}

void GameManager::OnApplicationFocus(bool /*hasFocus*/) {
    // In the middle of a frame: a commit that cannot be made now is retried at
    // the frame's end (and every frame after) rather than waited for.
    IPlayerPrefs::CommitPending();
}
void GameManager::OnApplicationPause(bool /*paused*/) {
    IPlayerPrefs::CommitPending();
}
void GameManager::OnApplicationQuit() {
    // The way out may wait for a lock. Without an open store there is nothing to
    // flush; a refused write has been reported by the store.
    if (!IPlayerPrefs::IsOpen()) return;
    try {
        IPlayerPrefs::Save();
    } catch (const engine::StoreError&) {
    }
}
