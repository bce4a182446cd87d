#include "platform/core/Runtime.h"

#include "platform/anim/AnimState.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioState.h"
#include "platform/core/Application.h"
#include "platform/core/CoreState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/physics/PhysicsState.h"
#include "platform/render/RenderState.h"
#include "platform/sdk/SdkState.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiState.h"

namespace engine {
namespace {

// Deletes a part while its pointer still reads as set, so what the part's
// teardown calls (a component leaving a list) finds every part it may use.
template <class T> void Drop(std::unique_ptr<T>& part) {
    delete part.get();
    (void)part.release();
}

// Every engine module's hooks, in the order of their places (the render pass
// adds its own when it is made): input, the UI, the social calls, the tweens'
// and animations' clocks and steps, the sound. Every application of a run gets
// them all when it starts, whichever module the run uses, and when.
void InstallModuleHooks(Application& app) {
    Input::Install(app);
    ui::UISystem::Install(app);
    app.AddHook(
        Application::Phase::Input, [] { SocialSdk::Pump(); }, Application::HookPlace::SocialCalls);
    detail::InstallTweenHooks(app);
    InstallAnimationHooks(app);
    Audio::InstallFrameHook(app);
}

} // namespace

Runtime::Runtime()
    : previous_(current_), installHooks_(&InstallModuleHooks),
      random_(previous_ ? previous_->random_ : RandomState{}), audio_(std::make_unique<AudioState>()),
      render_(std::make_unique<RenderState>()),
      input_(std::make_unique<InputState>()), physics_(std::make_unique<PhysicsState>()),
      ui_(std::make_unique<UiState>()), anim_(std::make_unique<AnimState>()),
      sdk_(std::make_unique<SdkState>()), objects_(std::make_unique<ObjectRegistry>()),
      resources_(std::make_unique<ResourceTables>()), scene_(std::make_unique<SceneState>()) {
    // The SDKs' unwritten events outlive the run that could not write them.
    if (previous_) sdk_->TakeUnsentFrom(*previous_->sdk_);
    current_ = this;
}

Runtime::~Runtime() {
    // Parts read the current runtime while they go.
    Runtime* outer = previous_;
    if (current_ != this) {
        Log::Error("a run context is dropped while a later one is still current");
        // The later one stays current; when it goes it returns past this one, not to it.
        for (Runtime* r = current_; r != nullptr; r = r->previous_) {
            if (r->previous_ == this) {
                r->previous_ = previous_;
                break;
            }
        }
        outer = current_;
    }
    current_ = this;
    if (application_) {
        Log::Error("a run context is dropped while its application still runs");
        application_->RunEnds();
        application_ = nullptr;
    }
    TearDown();
    current_ = outer;
}

void Runtime::TearDown() {
    Drop(scene_);
    Drop(resources_);
    Drop(objects_);
    sdk_->HandUnsentTo(previous_ ? previous_->sdk_.get() : nullptr);
    Drop(sdk_);
    Drop(anim_);
    Drop(ui_);
    Drop(physics_);
    Drop(input_);
    Drop(render_);
    Drop(audio_);
}

} // namespace engine
