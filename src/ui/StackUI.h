#pragma once
#include <any>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/GameServices.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/FrameType.h"
#include "ui/IFrame.h"
#include "ui/IFrameListener.h"
#include "ui/MonoFrame.h"

namespace engine {
class GameObject;
}

// Owns the open popups: makes them from their templates (path "<Type>/<Type>"),
// keeps them last in, first out, pauses the one below a new one and resumes
// it when the one on top goes away.
class StackUI : public engine::Copyable<StackUI>, public IFrameListener {
  public:
    // Open frames, the current one last.
    using FrameStack = std::vector<engine::Ref<IFrame>>;

    // The cached instance, else the first active StackUI of the scene; null when there is none.
    static StackUI* Instance();

    // Makes a frame of type T from its template under this stack and shows it.
    // A missing template is logged as "<path> not found!" and changes nothing.
    template <class T> void Show(const std::any& data, bool dismissCurrent, bool pauseCurrent) {
        static_assert(std::is_base_of_v<MonoFrame, T>);
        MonoFrame* frame = Create<MonoFrame>(FrameTypeName<T>());
        if (frame) Show(static_cast<MonoFrame*>(frame), data, dismissCurrent, pauseCurrent);
    }
    // The same, handing the new frame back so the caller can fill it in; null on failure.
    template <class T> void Show(T*& frame, const std::any& data, bool dismissCurrent, bool pauseCurrent) {
        static_assert(std::is_base_of_v<MonoFrame, T>);
        frame = Create<T>(FrameTypeName<T>());
        // A prvalue, so the overload that pushes an existing frame is the one called.
        if (frame) Show(static_cast<MonoFrame*>(frame), data, dismissCurrent, pauseCurrent);
    }

    // Dismisses the current frame at once (no close animation); the one below resumes.
    void Pop();
    // Dismisses every frame, top first, resuming none.
    void DismissAllFrames();
    // The top frame, or null.
    IFrame* Current();
    // The live stack itself.
    FrameStack& GetFrames() { return frames; }

    void OnShown(MonoFrame* frame) override;
    // Removes the frame and resumes the one now on top. A frame dismissed
    // while covered is taken out of the stack wherever it is, so it can never
    // be resumed later.
    void OnDismissed(MonoFrame* frame) override;
    void OnPaused(MonoFrame* frame) override;
    void OnResumed(MonoFrame* frame) override;

  protected:
    void OnDestroy() override;

    FrameStack frames;

  private:
    void Show(MonoFrame* frame, const std::any& data, bool dismissCurrent, bool pauseCurrent);
    // The template's copy under this stack, or null (logged).
    engine::GameObject* Instantiate(const std::string& typeName);
    template <class T> T* Create(const std::string& typeName);
    // Drops frames destroyed behind the stack's back from the top.
    void DropDeadTop();

    static engine::Ref<StackUI>& instance() { return GameServices::Current().InstanceOf<StackUI>(); }
};

// Out of line: a copy without the wanted component is logged and thrown away.
void StackUIMissingFrame(engine::GameObject* copy, const std::string& typeName);

template <class T> T* StackUI::Create(const std::string& typeName) {
    engine::GameObject* copy = Instantiate(typeName);
    if (!copy) return nullptr;
    T* frame = copy->GetComponent<T>();
    if (!frame) StackUIMissingFrame(copy, typeName);
    return frame;
}
