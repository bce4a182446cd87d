/*
 * Turns the frame's touches and mouse state into calls on UI event handlers. Process finds or
 * creates one record per pointer id, raycasts at its position, then runs the press, move and drag
 * steps on it in that order. The record carries the gesture between frames: the press step picks
 * the press and drag targets, and later steps read them back. Handlers may destroy objects, so
 * targets are kept as handles and read again after a handler has run. Enabled systems share one
 * list, whose front is the current one.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiState.h"

namespace engine::ui {
namespace {

std::vector<EventSystem*>& Systems() {
    return RuntimeParts::ui().eventSystems;
}

// Measured from press to press, and the gap must be strictly shorter.
constexpr double kDoubleClickSeconds = 0.3;

// For each ancestor of a, starting at a itself, this searches b's whole chain, so the first match
// is the deepest shared object. When a contains b, or they are the same, the result is a. Separate
// hierarchies give null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

} // namespace

// A Behaviour has its own enabled state; other components count as enabled while their object is
// active.
bool ExecuteEvents::Enabled(const Component* c) {
    if (auto* b = engine::detail::ComponentCast<Behaviour>(const_cast<Component*>(c)))
        return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The system that has been registered longest; disabling and enabling one again moves it to the
// back.
EventSystem* EventSystem::current() {
    auto& s = Systems();
    return s.empty() ? nullptr : s.front();
}

void EventSystem::OnEnable() {
    if (!registered_) Systems().push_back(this);
    registered_ = true;
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    // Leaves the list before the handlers below run, so one that asks for current() no longer gets
    // this system.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    registered_ = false;
    // Whatever was pressed or hovered is let go, so nothing stays stuck in a pressed look.
    for (auto& [id, d] : pointers_) {
        if (GameObject* press = d.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        if (d.dragging)
            if (GameObject* drag = d.pointerDrag.get())
                ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
        HandlePointerExitAndEnter(d, nullptr);
    }
    // Cleared after the loop because the handlers above are given references to these records.
    pointers_->clear();
}

// The list holds raw pointers, so a destroyed system must not stay in it. Unlike OnDisable, this
// sends no events.
EventSystem::~EventSystem() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_->find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter.get() != nullptr;
}

// Points into the map, so it holds until the record is erased; a lifted finger's record goes
// during Process.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_->find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    UISystem::Raycast(data.position, results);
}

void EventSystem::Raycast(PointerEventData& d) {
    // Only the topmost hit is used: the ones under it are neither tested nor built.
    if (!UISystem::RaycastTopmost(d.position, d.pointerCurrentRaycast)) d.pointerCurrentRaycast.Clear();
}

void EventSystem::Process() {
    // Ids dealt with this frame. A record whose id is missing here at the end is released by the
    // last loop.
    std::set<int> seen;
    bool mouseTouched = false;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        const bool isMouse = t.type == TouchType::Mouse;
        const int id = t.fingerId;
        seen.insert(id);
        mouseTouched = mouseTouched || isMouse;
        const bool pressed = t.phase == TouchPhase::Began;
        const bool cancelled = t.phase == TouchPhase::Canceled;
        const bool released = t.phase == TouchPhase::Ended || cancelled;
        auto [it, created] = pointers_->try_emplace(id);
        PointerEventData& d = it->second;
        d.Reset();
        d.pointerId = id;
        d.button = InputButton::Left;
        // Must be worked out before position is overwritten. From (100, 50) to (104, 47) it is (4,
        // -3); a new record has no earlier position and a fresh press starts from rest, so both
        // get zero.
        d.delta = created || pressed ? glm::vec2(0.0f) : t.position - d.position;
        d.position = t.position;
        d.scrollDelta = {0, 0};
        Raycast(d);
        // The press step comes first because it chooses the drag target that ProcessDrag reads. On
        // a release frame the move and drag steps are skipped, so the last bit of movement sends
        // no OnDrag.
        ProcessPress(d, pressed, released, cancelled, isMouse);
        if (!released) {
            ProcessMove(d);
            ProcessDrag(d);
        } else if (!isMouse) {
            // The mouse's record stays, which keeps lastPress and clickTime for counting its next
            // click. Forgetting a finger with id 0 also lets the mouse block below take that id in
            // the same frame.
            pointers_->erase(id);
            seen.erase(id);
        }
    }

    // The mouse without its left button: hover and the wheel, on pointer 0.
    if (!mouseTouched && Input::mousePresent() && !seen.count(0)) {
        auto [it, created] = pointers_->try_emplace(0);
        PointerEventData& d = it->second;
        d.Reset();
        d.pointerId = 0;
        const glm::vec3 m = Input::mousePosition();
        d.delta = created ? glm::vec2(0.0f) : glm::vec2(m) - d.position;
        d.position = glm::vec2(m);
        d.scrollDelta = Input::mouseScrollDelta();
        Raycast(d);
        ProcessMove(d);
        if (d.IsScrolling()) {
            // Read after ProcessMove, whose enter and exit handlers may have destroyed the
            // element.
            GameObject* over = d.pointerCurrentRaycast.gameObject.get();
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, d, &IScrollHandler::OnScroll);
        }
        seen.insert(0);
    }

    // Fingers that vanished without an end (the input was reset) are let go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        PointerEventData& d = it->second;
        // Released as cancelled and without hover: pointer-up, end-drag and exit are sent, but no
        // click or drop.
        ProcessPress(d, false, true, true, false);
        it = pointers_->erase(it);
    }
}

void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool cancelled,
                               bool keepHover) {
    // Read through the handle every time: a handler may have destroyed the element meanwhile.
    auto over = [&d] { return d.pointerCurrentRaycast.gameObject.get(); };
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {0, 0};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        // Enter events go out before pointer-down, so a touched element hears that it is hovered
        // first.
        if (d.pointerEnter.get() != over()) HandlePointerExitAndEnter(d, over());

        Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over(), d, &IPointerDownHandler::OnPointerDown);
        // No press handler: the click handler takes the press, so that a click still happens.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over());
        const double now = Time::unscaledTime();
        // Presses on one object at 10.0, 10.2 and 10.6 seconds count 1, 2, 1: the last gap is 0.4.
        // lastPress is set on release, and a press that nothing took restarts at 1.
        if (newPressed && newPressed.get() == d.lastPress.get()) {
            d.clickCount = now - d.clickTime < kDoubleClickSeconds ? d.clickCount + 1 : 1;
        } else {
            d.clickCount = 1;
        }
        d.clickTime = now;
        d.pointerPress = newPressed;
        d.rawPointerPress = over();
        // The drag target is fixed here for the whole gesture, though begin-drag waits for
        // ProcessDrag. useDragThreshold was set above, before this call, so the handler can turn
        // it off for this press.
        d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over());
        if (GameObject* drag = d.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        if (GameObject* press = d.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        // Looked up after pointer-up, which may have changed the hierarchy. A click needs the
        // pressed object itself to be the nearest click handler: if a child took the press through
        // its down handler and its parent handles clicks, no click is sent.
        GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over());
        GameObject* press = d.pointerPress.get();
        if (!cancelled && press && press == upHandler && d.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(press, d, &IPointerClickHandler::OnPointerClick);
        } else if (!cancelled && d.dragging && d.pointerDrag.get()) {
            // Drop comes before end-drag, while pointerDrag still names the dragged object.
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over(), d, &IDropHandler::OnDrop);
        }
        // Saved before pointerPress is cleared, for the click count of the next press.
        d.lastPress = d.pointerPress;
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        if (d.dragging)
            if (GameObject* drag = d.pointerDrag.get())
                ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
        // Cleared after OnEndDrag, so that handler still sees the drag state in the record.
        d.dragging = false;
        d.pointerDrag = nullptr;
        // A lifted finger is over nothing; the mouse still hovers where it is.
        if (!keepHover) HandlePointerExitAndEnter(d, nullptr);
    }
}

void EventSystem::ProcessMove(PointerEventData& d) {
    HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!d.IsPointerMoving() || !drag) return;
    if (!d.dragging) {
        const glm::vec2 moved = d.position - d.pressPosition;
        const float threshold = static_cast<float>(dragThreshold_);
        // Compares squared distances from the press point, so slow movement adds up over frames.
        // With a threshold of 10, a move of (6, 8) gives 100 and starts the drag; (6, 7) gives 85
        // and does not.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // The drag takes over: whatever was pressed lets go and will not be clicked.
    GameObject* press = d.pointerPress.get();
    // An object that took both the press and the drag keeps its press and stays eligible for a
    // click.
    if (press != drag) {
        if (press) ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, since the handlers above may have destroyed the target. The frame that begins a
    // drag also sends its first OnDrag.
    if (GameObject* target = d.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnterTarget) {
    // Everything is held by handle from here on: enter and exit handlers may destroy objects.
    const Ref<GameObject> newEnter = newEnterTarget;
    std::erase_if(d.hovered, [](const Ref<GameObject>& g) { return !g; });
    // With no old or no new element there is nothing to compare, so whatever is in hovered gets an
    // exit. This also reaches the surviving parents of an element that was destroyed under the
    // pointer.
    if (!newEnter || !d.pointerEnter) {
        const auto hovered = d.hovered;
        d.hovered.clear();
        for (const auto& h : hovered)
            if (GameObject* g = h.get())
                ExecuteEvents::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
        d.pointerEnter = nullptr;
        if (!newEnter) return;
    }
    if (d.pointerEnter.get() == newEnter.get()) return;
    // Shared ancestors stay hovered and hear nothing. Moving between two buttons of one panel
    // exits the first and enters the second, but leaves the panel alone.
    GameObject* common = FindCommonRoot(d.pointerEnter.get(), newEnter.get());
    std::vector<Ref<GameObject>> leaving, entering;
    if (GameObject* old = d.pointerEnter.get())
        for (Transform* t = old->transform(); t && !(common && common->transform() == t); t = t->parent())
            leaving.emplace_back(t->gameObject());
    for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent())
        entering.emplace_back(t->gameObject());
    // Exits run from the old element upwards and finish before pointerEnter changes and the first
    // enter is sent.
    for (const auto& r : leaving) {
        GameObject* g = r.get();
        if (!g) continue;
        ExecuteEvents::Execute<IPointerExitHandler>(g, d, &IPointerExitHandler::OnPointerExit);
        std::erase_if(d.hovered, [g](const Ref<GameObject>& h) { return h.get() == g; });
    }
    d.pointerEnter = newEnter;
    for (const auto& r : entering) {
        GameObject* g = r.get();
        if (!g) continue;
        ExecuteEvents::Execute<IPointerEnterHandler>(g, d, &IPointerEnterHandler::OnPointerEnter);
        // Listed whether or not it has an enter handler, so that a later exit can reach it.
        d.hovered.emplace_back(g);
    }
}

} // namespace engine::ui
