#pragma once
#include <cstdint>
#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

class Application;
class RenderDevice;

// Reads SDL's event queue once per frame. Window events drive the
// application (close → quit, focus gained or lost, minimised → paused,
// restored → resumed, resize → new screen size); every event, these included,
// then goes to the listeners (pointer and touch input, the UI).
class EventPump {
  public:
    using Listener = std::function<void(const SDL_Event&)>;
    using ListenerId = uint64_t;

    static EventPump& Instance();

    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);

    // Handles every pending event. Without a device no video events are read.
    void Pump(Application* app, RenderDevice* device);
    // Handles one event as if it came from the queue (tests, replays).
    void Dispatch(const SDL_Event& event, Application* app, RenderDevice* device);

  private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId next_ = 1;
    bool minimised_ = false;
};

} // namespace engine
