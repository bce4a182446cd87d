#pragma once
#include <functional>
#include <memory>

#include "platform/core/Application.h"

namespace engine {

// Plugs a module that animates things into an Application: its clock
// advances at the start of every frame (so a thing made during Update has
// waited no time yet when the animate phase runs, as with routine waits) and
// it steps in the animate phase. When that Application ends, `onEnd` runs (the
// module forgets what belonged to it); the next Application of the run is
// hooked in when it starts.
class AnimateHook {
  public:
    using Advance = std::function<void(float deltaTime, float unscaledDeltaTime)>;
    using Step = std::function<void()>;

    // The places of the module's clock (input phase) and step (animate phase).
    AnimateHook(Application::HookPlace clockPlace, Application::HookPlace stepPlace)
        : clockPlace_(clockPlace), stepPlace_(stepPlace) {}

    // Does nothing when already hooked into an Application that runs.
    void Install(Application& app, Advance advance, Step step, std::function<void()> onEnd);
    bool hooked() const { return !token_.expired(); }

  private:
    Application::HookPlace clockPlace_;
    Application::HookPlace stepPlace_;
    std::weak_ptr<void> token_;
};

} // namespace engine
