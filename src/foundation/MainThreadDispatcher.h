#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// Runs work on the main thread at the next frame update, and hosts routines.
//
// The queue is process-wide and is the one structure of the game that other
// threads may touch: StartRoutine and both Enqueue forms may be called from
// any thread. Everything else is main-thread only. The component must be
// placed in the scene; Instance() never makes one.
class MainThreadDispatcher : public engine::Copyable<MainThreadDispatcher> {
  public:
    // The registered dispatcher, or the first active one in the scene; may be null.
    static MainThreadDispatcher* Instance();
    static bool Exists();

    // Queues the start of `action` as a routine hosted here; it begins at the
    // next drain, not now.
    void StartRoutine(engine::Routine action);
    // Starts `action` at once (main thread only).
    engine::RoutineHandle StartRoutineNow(engine::Routine action);
    // Queues `action` to run during the next drain.
    void Enqueue(std::function<void()> action);
    // Queues `action` to run `time` seconds of game time after the next drain.
    void Enqueue(std::function<void()> action, float time);

    // Entries waiting for the next drain (any thread).
    static size_t QueuedCount();

    void Awake() override;
    // The drain: runs queued entries oldest first, including entries that the
    // drained work itself queues. Entries queued by other threads meanwhile
    // wait for the next drain. A failing entry is logged and ends the drain;
    // the rest run at the next frame.
    void Update() override;

  private:
    using Entry = std::function<void(MainThreadDispatcher&)>;
    static void Push(Entry entry);
    static engine::Routine ActionWrapper(std::function<void()> action);
    static engine::Routine DelayedActionWrapper(std::function<void()> action, float time);
};
