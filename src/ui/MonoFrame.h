#pragma once
#include <any>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Transient.h"
#include "platform/ui/Image.h"
#include "ui/IFrame.h"

// A popup: a scene object made from a template, shown on a StackUI, that
// scales its panel in every time it becomes active and scales it out when it
// closes itself. Popups derive through engine::Copyable<Popup, MonoFrame> and
// call the base operation from their overrides.
class MonoFrame : public engine::Copyable<MonoFrame>, public IFrame {
  public:
    static constexpr float OpenTime = 0.2f;
    static constexpr float CloseTime = 0.2f;
    static constexpr float FadeAlpha = 0.8f;
    static constexpr float ClosedScale = 0.5f;
    // Real seconds a panel waits at most for its pictures before it opens.
    static constexpr float MaxOpeningWait = 0.25f;

    // Set, a panel opening keeps closed (and undrawn) through its first frame
    // and then for as long as `waiting` says so (pictures being drawn on
    // workers) or its labels are still being rasterised (a few milliseconds'
    // worth a frame) or its pictures and labels uploaded (the render pass
    // prepares them ahead), at most MaxOpeningWait, so that it grows in whole
    // without a long frame; the backdrop dims at once. Unset (the default), a
    // panel opens at once.
    static void SetOpeningWait(std::function<bool()> waiting);

    MonoFrame() = default;
    // A copy is a new frame: it belongs to no stack and is neither closing nor dismissed.
    MonoFrame(const MonoFrame&) = default;

    // Full-screen dimming backdrop behind the panel; may be absent.
    engine::Ref<engine::ui::Image> fadeC;
    // The panel that scales in and out.
    engine::Ref<engine::Transform> mainC;

    IFrameListener* Listener() const override;
    void SetListener(IFrameListener* listener) override;

    void Show(const std::any& data) override;
    // Destroys the frame's object at the end of the frame and tells the stack.
    // Only the first call counts: a frame is dismissed once.
    void Dismiss() override;
    void Pause() override;
    void Resume() override;
    // The animated close; a second request while closing is ignored.
    virtual void OnCloseButtonClicked();

    bool closing() const { return closing_; }
    bool dismissed() const { return dismissed_; }

  protected:
    // The open animation, each time the object becomes active.
    void OnEnable() override;

  private:
    void OpenPanel();
    engine::Routine OpenWhenReady();
    engine::Transient<engine::RoutineHandle> opening_;

    // The listener is usually a scene component: held weakly so that a
    // destroyed stack reads as no listener.
    engine::Transient<IFrameListener*> listener_;
    engine::Transient<engine::Ref<engine::Object>> listenerObject_;
    engine::Transient<bool> listenerIsObject_;
    engine::Transient<bool> closing_;
    engine::Transient<bool> dismissed_;
};
