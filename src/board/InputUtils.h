#pragma once
#include "platform/input/Input.h"

// Whether a touch began, ended or is held on the game world rather than on
// an element of the interface. A pointer is over the interface when the UI
// event system reports its finger over an element, or a UI ray cast from the
// current pointer position hits one.
class InputUtils {
  public:
    InputUtils() = delete;

    // Exactly one touch, just begun, not over the interface.
    static bool PointerDown();
    // Exactly one touch, just ended, not over the interface.
    static bool PointerUp();
    // At least one touch; the first is in `phase` and not over the interface.
    static bool PointerOverNothing(engine::TouchPhase phase);
    // The event system does not report `touch`'s finger over an element (no ray cast).
    static bool PointerOverNothing(const engine::Touch& touch);
    static bool PointerOverNothing(const engine::Touch& touch, engine::TouchPhase phase);
    // The primary button (the first touch, on a phone) is held / was released
    // this frame, and the pointer is not over the interface.
    static bool PointerHoldOverNothing();
    static bool PointerUpOverNothing();

  private:
    static bool OverInterface(int fingerId);
    static bool EventSystemOver(int fingerId);
};
