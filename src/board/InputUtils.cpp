/*
 * Answers touch and button questions after ruling out the interface, asking the event system by
 * finger id and, in the checks built on OverInterface, casting a UI ray too. It keeps no state, so
 * an answer holds for the current input.
 */
#include "board/InputUtils.h"

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"

bool InputUtils::EventSystemOver(int fingerId) {
    const engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    return es && es->IsPointerOverGameObject(fingerId);
}

// The ray cast is the fallback when the event system reports nothing; it uses the mouse position,
// not the finger's, so `fingerId` affects the first test alone.
bool InputUtils::OverInterface(int fingerId) {
    if (EventSystemOver(fingerId)) return true;
    std::vector<engine::ui::RaycastResult> hits;
    const glm::vec3 p = engine::Input::mousePosition();
    engine::ui::UISystem::Raycast(glm::vec2(p.x, p.y), hits);
    return !hits.empty();
}

bool InputUtils::PointerDown() {
    if (engine::Input::touchCount() != 1) return false;
    const engine::Touch t = engine::Input::GetTouch(0);
    return t.phase == engine::TouchPhase::Began && !OverInterface(t.fingerId);
}

bool InputUtils::PointerUp() {
    if (engine::Input::touchCount() != 1) return false;
    const engine::Touch t = engine::Input::GetTouch(0);
    return t.phase == engine::TouchPhase::Ended && !OverInterface(t.fingerId);
}

// Further fingers are tolerated but not examined, unlike in PointerDown, where a second touch
// gives false.
bool InputUtils::PointerOverNothing(engine::TouchPhase phase) {
    if (engine::Input::touchCount() < 1) return false;
    const engine::Touch t = engine::Input::GetTouch(0);
    return t.phase == phase && !OverInterface(t.fingerId);
}

bool InputUtils::PointerOverNothing(const engine::Touch& touch) {
    return !EventSystemOver(touch.fingerId);
}

bool InputUtils::PointerOverNothing(const engine::Touch& touch, engine::TouchPhase phase) {
    return touch.phase == phase && !EventSystemOver(touch.fingerId);
}

bool InputUtils::PointerHoldOverNothing() {
    return engine::Input::GetMouseButton(0) && !OverInterface(0);
}

bool InputUtils::PointerUpOverNothing() {
    return engine::Input::GetMouseButtonUp(0) && !OverInterface(0);
}
