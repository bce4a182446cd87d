#pragma once
#include <vector>

#include "platform/input/Input.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"

// Whether a touch began, ended or is held on the game world rather than on an
// element of the interface. A pointer is over the interface when the UI event
// system reports it over an element, or a UI ray cast from its position hits one.
class InputUtils {
  public:
    InputUtils() = delete;

    // Exactly one touch, just begun, not over the interface.
    static bool PointerDown() {
        if (engine::Input::touchCount() != 1) return false;
        const engine::Touch t = engine::Input::GetTouch(0);
        return t.phase == engine::TouchPhase::Began && !OverInterface(t.fingerId, t.position);
    }
    // Exactly one touch, just ended, not over the interface.
    static bool PointerUp() {
        if (engine::Input::touchCount() != 1) return false;
        const engine::Touch t = engine::Input::GetTouch(0);
        return t.phase == engine::TouchPhase::Ended && !OverInterface(t.fingerId, t.position);
    }
    // The first touch is in `phase` and not over the interface.
    static bool PointerOverNothing(engine::TouchPhase phase) {
        if (engine::Input::touchCount() < 1) return false;
        const engine::Touch t = engine::Input::GetTouch(0);
        return t.phase == phase && !OverInterface(t.fingerId, t.position);
    }
    // The event system does not report the touch's finger over an element (no ray cast).
    static bool PointerOverNothing(const engine::Touch& touch) { return !ReportedOver(touch.fingerId); }
    static bool PointerOverNothing(const engine::Touch& touch, engine::TouchPhase phase) {
        return touch.phase == phase && !ReportedOver(touch.fingerId);
    }
    // The primary button (the first finger on a phone) is held, not over the interface.
    static bool PointerHoldOverNothing() {
        return engine::Input::GetMouseButton(0) && !OverInterface(0, MousePosition());
    }
    // The primary button was released this frame, not over the interface.
    static bool PointerUpOverNothing() {
        return engine::Input::GetMouseButtonUp(0) && !OverInterface(0, MousePosition());
    }

  private:
    static glm::vec2 MousePosition() {
        const glm::vec3 p = engine::Input::mousePosition();
        return {p.x, p.y};
    }
    static bool ReportedOver(int pointerId) {
        const engine::ui::EventSystem* es = engine::ui::EventSystem::current();
        return es && es->IsPointerOverGameObject(pointerId);
    }
    static bool OverInterface(int pointerId, glm::vec2 position) {
        const engine::ui::EventSystem* es = engine::ui::EventSystem::current();
        if (!es) return false;
        if (es->IsPointerOverGameObject(pointerId)) return true;
        engine::ui::PointerEventData data;
        data.pointerId = pointerId;
        data.position = position;
        std::vector<engine::ui::RaycastResult> hits;
        es->RaycastAll(data, hits);
        return !hits.empty();
    }
};
