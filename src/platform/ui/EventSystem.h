#pragma once
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

// Turns touches (and the mouse, shown as touch 0) into pointer events on UI
// elements, once per frame right after the input step, so everything that
// runs in Update sees this frame's hover and press state.
//
// Per pointer: the topmost raycast target under it (canvases by sorting
// order, then drawing order) is the element it is over. A press sends
// pointer-down to the nearest handler up the hierarchy, and a release sends
// pointer-up to it and a click when the release is over the same click
// handler and no drag took over. Moving farther than pixelDragThreshold from
// the press starts a drag on the nearest drag handler: begin-drag, drag every
// frame it moves, end-drag on release (and a drop on the element under it).
// A cancelled touch ends like a release but clicks and drops nothing.
//
// The mouse pointer (id 0) also hovers without a button, with enter and exit
// events; a finger's pointer exists only while it touches.
class EventSystem : public Copyable<EventSystem> {
  public:
    // The first enabled event system, or null.
    static EventSystem* current();

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int px) { dragThreshold_ = px < 0 ? 0 : px; }

    // Whether the pointer (a touch's finger id; 0 for the mouse and the first
    // finger) is over an element this frame.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // Every raycast target under data.position, topmost first.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // The state of a pointer, or null when the pointer is not known this frame.
    const PointerEventData* GetPointerData(int pointerId) const;

    // One frame of pointer events (the frame runs it after the input step).
    void Process();

    EventSystem() = default;
    // A copy has the settings, not the pointers or the registration.
    EventSystem(const EventSystem&) = default;
    ~EventSystem() override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    void ProcessPress(PointerEventData& d, bool pressed, bool released, bool cancelled, bool keepHover);
    void ProcessMove(PointerEventData& d);
    void ProcessDrag(PointerEventData& d);
    void HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter);
    void Raycast(PointerEventData& d);

    int dragThreshold_ = 10;
    // A copy tracks its own pointers once it is enabled.
    Transient<std::map<int, PointerEventData>> pointers_;
    Transient<bool> registered_;
};

} // namespace engine::ui
