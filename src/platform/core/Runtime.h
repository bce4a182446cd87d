#pragma once
#include <memory>

#include "platform/core/RandomState.h"
#include "platform/core/TimeState.h"
#include "platform/render/ScreenState.h"

namespace engine {

class Application;
struct SceneState;
struct ObjectRegistry;
struct ResourceTables;
struct AudioState;
struct RenderState;
struct InputState;
struct PhysicsState;
struct UiState;
struct AnimState;
struct SdkState;

// The engine's state for one run: the scene and the registry that owns every
// object, time, input and the event pump, resources, text and fonts, audio, the
// lists of live cameras, renderers, canvases, event systems, particle systems
// and colliders, and the counters that order them.
//
// Nothing reaches a part directly: each module's static entry points
// (Time::deltaTime(), Input::..., Resources::..., Scene::Active()...) read it
// from the current runtime. The parts are built in the order declared below and
// torn down in reverse, so a part may use every part declared before it while it
// is built and while it is torn down: the scene goes first (its objects leave
// the lists they joined), then the templates, then objects no scene held, and
// the clock last.
//
// The first runtime made becomes current. One made while another is current
// becomes current in its place until it is dropped, and the other is current
// again: runtimes nest (a test's, a game run's inside it) and must be dropped in
// the reverse order of making; what was made in the outer one is not seen in the
// inner one.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime. There is always one while engine code runs: the
    // program, a game run and every test make one.
    static Runtime& Current() { return *current_; }

    // Makes a runtime current while it lives, then the one current before: what
    // belongs to one run goes inside it, whichever run is current then.
    class Inside {
      public:
        explicit Inside(Runtime& runtime) : saved_(current_) { current_ = &runtime; }
        ~Inside() { current_ = saved_; }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

      private:
        Runtime* saved_;
    };

  private:
    friend class Application;
    friend class Time;
    friend class Random;
    friend class Screen;
    friend struct RuntimeParts;

    // Tears the parts down in the reverse order of the members below, each
    // while every part declared before it is still there.
    void TearDown();

    Runtime* previous_;
    // Adds every engine module's frame hooks to an application starting in
    // this run, each in its declared place (set by the runtime's module, which
    // knows every engine module; the core does not).
    void (*installHooks_)(Application&);
    TimeState time_;
    // Copied from the runtime this one is made in (see RandomState).
    RandomState random_;
    ScreenState screen_;
    Application* application_ = nullptr;
    std::unique_ptr<AudioState> audio_;
    std::unique_ptr<RenderState> render_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<PhysicsState> physics_;
    std::unique_ptr<UiState> ui_;
    std::unique_ptr<AnimState> anim_;
    std::unique_ptr<SdkState> sdk_;
    std::unique_ptr<ObjectRegistry> objects_;
    std::unique_ptr<ResourceTables> resources_;
    std::unique_ptr<SceneState> scene_;

    // The one pointer to the run's state that is not inside it.
    static inline Runtime* current_ = nullptr;
};

// The engine modules' way into their part of the current runtime (included by
// the engine's own sources only; the types are complete in each module's
// internal state header).
struct RuntimeParts {
    static Application*& application() { return Runtime::Current().application_; }
    static AudioState& audio() { return *Runtime::Current().audio_; }
    static RenderState& render() { return *Runtime::Current().render_; }
    static InputState& input() { return *Runtime::Current().input_; }
    static PhysicsState& physics() { return *Runtime::Current().physics_; }
    static UiState& ui() { return *Runtime::Current().ui_; }
    static AnimState& anim() { return *Runtime::Current().anim_; }
    static SdkState& sdk() { return *Runtime::Current().sdk_; }
    static ObjectRegistry& objects() { return *Runtime::Current().objects_; }
    static ResourceTables& resources() { return *Runtime::Current().resources_; }
    static SceneState& scene() { return *Runtime::Current().scene_; }
};

} // namespace engine
