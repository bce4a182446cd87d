/*
 * Keeps popups in a vector whose back is the current frame. Show first dismisses or pauses the
 * frame on top, if asked to, then pushes the new one and becomes its listener. OnDismissed takes a
 * frame out and resumes the new top. Code that pops a frame itself clears the listener first, so
 * no report comes back to resume the frame below.
 */
#include "ui/StackUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

StackUI* StackUI::Instance() {
    if (instance()) return instance().get();
    instance() = engine::Scene::Active().FindFirstObjectOfType<StackUI>();
    return instance().get();
}

void StackUI::OnDestroy() {
    // A second StackUI that is destroyed leaves the cached one alone.
    if (instance().get() == this) instance() = nullptr;
}

engine::GameObject* StackUI::Instantiate(const std::string& typeName) {
    const std::string path = FrameTemplatePath(typeName);
    const engine::GameObject* templ = engine::Resources::Load(path);
    if (!templ) {
        engine::Log::Error(path + " not found!");
        return nullptr;
    }
    return engine::Instantiate(templ, transform());
}

void StackUIMissingFrame(engine::GameObject* copy, const std::string& typeName) {
    engine::Log::Error(fmt::format("{0} has no {1} frame!", FrameTemplatePath(typeName), typeName));
    engine::Destroy(copy);
}

void StackUI::DropDeadTop() {
    // Dead entries deeper down stay until they reach the back.
    while (!frames.empty() && !frames.back())
        frames.pop_back();
}

IFrame* StackUI::Current() {
    DropDeadTop();
    return frames.empty() ? nullptr : frames.back().get();
}

void StackUI::Show(MonoFrame* frame, const std::any& data, bool dismissCurrent, bool pauseCurrent) {
    IFrame* current = Current();
    if (dismissCurrent && current) {
        // Cleared first, so the stack hears nothing and the frame below stays as it is.
        frames.pop_back();
        current->SetListener(nullptr);
        current->Dismiss();
    } else if (current && pauseCurrent) {
        current->Pause();
    }
    frames.emplace_back(frame);
    frame->SetListener(this);
    frame->Show(data);
}

void StackUI::Pop() {
    // The frame is not popped here: OnDismissed removes it and resumes the next.
    if (IFrame* current = Current()) current->Dismiss();
}

void StackUI::DismissAllFrames() {
    while (IFrame* current = Current()) {
        // Popping before Dismiss makes the loop advance whatever the frame does.
        frames.pop_back();
        current->SetListener(nullptr);
        current->Dismiss();
    }
}

void StackUI::OnShown(MonoFrame*) {}
void StackUI::OnPaused(MonoFrame*) {}
void StackUI::OnResumed(MonoFrame*) {}

void StackUI::OnDismissed(MonoFrame* frame) {
    frame->SetListener(nullptr);
    IFrame* dismissed = frame;
    if (Current() == dismissed) {
        frames.pop_back();
    } else {
        // A covered frame can sit anywhere below the top, so the whole vector is searched.
        std::erase_if(frames, [dismissed](const engine::Ref<IFrame>& f) { return f.get() == dismissed; });
    }
    if (IFrame* current = Current()) current->Resume();
}
