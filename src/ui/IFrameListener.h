#pragma once

class MonoFrame;

// What a frame tells its owner (the stack) about its own moves.
class IFrameListener {
  public:
    virtual ~IFrameListener() = default;
    virtual void OnShown(MonoFrame* frame) = 0;
    virtual void OnDismissed(MonoFrame* frame) = 0;
    virtual void OnPaused(MonoFrame* frame) = 0;
    virtual void OnResumed(MonoFrame* frame) = 0;
};
