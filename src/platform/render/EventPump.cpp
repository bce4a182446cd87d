#include "platform/render/EventPump.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderState.h"

namespace engine {

EventPump& EventPump::Instance() {
    return RuntimeParts::render().pump;
}

EventPump::ListenerId EventPump::AddListener(Listener listener) {
    const ListenerId id = next_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void EventPump::RemoveListener(ListenerId id) {
    // Cleared rather than erased: a listener may remove itself while events are delivered.
    for (auto& e : listeners_)
        if (e.id == id) e.fn = nullptr;
}

void EventPump::Pump(Application* app, RenderDevice* device) {
    // Returns before polling, so without a real backend or SDL video the queue is left untouched
    // and emptied entries stay in the list.
    if (!device || device->backend() == RenderBackend::Null || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        Dispatch(e, app, device);
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](const Entry& x) { return !x.fn; }),
        listeners_.end());
}

void EventPump::Dispatch(const SDL_Event& e, Application* app, RenderDevice* device) {
    // Whatever reaches the window (input, a resize, an exposure) is drawn at the full rate.
    Time::MarkBusy();
    switch (e.type) {
    case SDL_QUIT:
        if (app) app->Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        if (app) app->SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (app) app->SetPaused(false);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (app) app->Quit();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (app) app->SetFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (app) app->SetFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_ && app) app->SetPaused(true);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (minimised_ && app) app->SetPaused(false);
            minimised_ = false;
            break;
        // A hidden window is as good as minimised (and is what minimising gives
        // where no window manager iconifies).
        case SDL_WINDOWEVENT_HIDDEN:
            if (!device || device->backend() != RenderBackend::Window) break;
            if (!minimised_ && app) app->SetPaused(true);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            if (!device || device->backend() != RenderBackend::Window) break;
            if (minimised_ && app) app->SetPaused(false);
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (device) device->RefreshSize();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!listeners_[i].fn) continue;
        // A copy: the listener may add listeners, which can move the list.
        Listener fn = listeners_[i].fn;
        fn(e);
    }
}

} // namespace engine
