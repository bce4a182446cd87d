#include "platform/anim/AnimateHook.h"

#include "platform/core/Application.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// Owned by the two hook functions; the application drops them when it ends,
// which is how the module learns of it.
struct HookToken {
    std::function<void()> onEnd;
    ~HookToken() {
        if (onEnd) onEnd();
    }
};

} // namespace

void AnimateHook::Install(Application& app, Advance advance, Step step, std::function<void()> onEnd) {
    if (!token_.expired()) return;
    auto token = std::make_shared<HookToken>();
    token->onEnd = std::move(onEnd);
    app.AddHook(
        Application::Phase::Input,
        [token, advance = std::move(advance)] { advance(Time::deltaTime(), Time::unscaledDeltaTime()); },
        clockPlace_);
    app.AddHook(
        Application::Phase::Animate, [token, step = std::move(step)] { step(); }, stepPlace_);
    token_ = token;
}

} // namespace engine
