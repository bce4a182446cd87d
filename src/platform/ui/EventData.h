#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"

namespace engine::ui {

class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int depth = 0;        // drawing order inside its canvas (higher is on top)
    int sortingOrder = 0; // of its root canvas
    int index = 0;        // place in the list of hits, topmost first
    glm::vec2 screenPosition{0.0f};
    glm::vec3 worldPosition{0.0f};

    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

// What the event system knows about one pointer (a finger, or the mouse)
// across frames; handlers receive it with every event.
class PointerEventData {
  public:
    int pointerId = 0;
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f};      // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};         // since the previous frame
    glm::vec2 pressPosition{0.0f}; // where the press began
    glm::vec2 scrollDelta{0.0f};

    Ref<GameObject> pointerEnter;    // the element it is over
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the element the press landed on
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag; // the object receiving the drag
    std::vector<Ref<GameObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }

  private:
    bool used_ = false;
};

// Pointer handlers. A component implements the ones it wants; each event goes
// to the nearest object up the hierarchy (from the element under the pointer)
// that has an active, enabled component implementing it.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// Sent when a press lands on something draggable, before any movement.
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Delivering events to handlers. A component's handler part is found by the
// remembered cast: most components of an object handle no given event.
class ExecuteEvents {
  public:
    template <class H> static bool CanHandle(const GameObject* go) {
        if (!go || !go->activeInHierarchy()) return false;
        for (const auto& c : go->components())
            if (engine::detail::ComponentCast<H>(c.get()) && Enabled(c.get())) return true;
        return false;
    }

    // The object that would receive an H event for `go`: `go` or its nearest ancestor with a handler.
    template <class H> static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<H>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Calls `fn` on every active handler H on `go`. True when there was one.
    template <class H>
    static bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
        if (!go || !go->activeInHierarchy()) return false;
        // By handle: a handler may destroy the others, or the object.
        std::vector<Ref<Component>> targets;
        for (const auto& c : go->components())
            if (engine::detail::ComponentCast<H>(c.get()) && Enabled(c.get())) targets.emplace_back(c.get());
        for (const auto& t : targets) {
            Component* c = t.get();
            if (!c || !Enabled(c)) continue;
            (engine::detail::ComponentCast<H>(c)->*fn)(data);
        }
        return !targets.empty();
    }

    // Executes on the nearest handler at or above `go`; returns the object that handled it,
    // by handle, since the handler may have destroyed it.
    template <class H>
    static Ref<GameObject> ExecuteHierarchy(GameObject* go, PointerEventData& data,
                                            void (H::*fn)(PointerEventData&)) {
        Ref<GameObject> target = GetEventHandler<H>(go);
        if (target) Execute<H>(target.get(), data, fn);
        return target;
    }

  private:
    static bool Enabled(const Component* c);
};

} // namespace engine::ui
