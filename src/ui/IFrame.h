#pragma once
#include <any>

#include "ui/IFrameListener.h"

// A screen that a stack can show, cover, pause, resume and dismiss.
class IFrame {
  public:
    virtual ~IFrame() = default;
    virtual void Show(const std::any& data) = 0;
    virtual void Dismiss() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // The stack that owns the frame; null while no stack owns it.
    virtual IFrameListener* Listener() const = 0;
    virtual void SetListener(IFrameListener* listener) = 0;
};
