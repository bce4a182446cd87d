#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/input/KeyCode.h"

namespace engine::input_detail {

// Which pointer an event belongs to: SDL's touch device and finger, an
// injected finger id, or the mouse.
struct PointerKey {
    enum class Origin : uint8_t { Device, Injected, Mouse };
    Origin origin = Origin::Device;
    int64_t device = 0;
    int64_t finger = 0;
    bool operator==(const PointerKey&) const = default;
};

// A device or injected event waiting for the next input step.
struct RawEvent {
    enum class Kind : uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        // The window lost the focus: releases that will never come are made now.
        LetGoOfEverything
    };
    Kind kind = Kind::MouseMove;
    PointerKey pointer;
    glm::vec2 position{0.0f}; // screen pixels, bottom-left origin; the wheel's delta for Wheel
    int button = 0;
    KeyCode key = KeyCode::None;
};

// The engine's key for an SDL key code, None for a key it does not follow.
KeyCode KeyFromSdl(int32_t sdlKey);
// Queues an event for the next input step.
void Push(const RawEvent& event);
// Registers the SDL listener with the event pump (once per process).
void AttachDeviceEvents();

} // namespace engine::input_detail
