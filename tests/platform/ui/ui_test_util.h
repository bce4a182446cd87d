/*
 * Builds small UI scenes for tests and steps them by hand. Rectangles come from one helper that
 * sets the whole layout in a single call, the image helper builds on it, and the fixture supplies
 * the canvas root to parent them to. A touch is injected first and a frame stepped right after, so
 * its effect can be checked as soon as the call returns.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace uitest {

using engine::ui::RectTransform;

inline RectTransform* MakeRect(const std::string& name, engine::Transform* parent, glm::vec2 anchorMin,
                               glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 anchoredPosition,
                               glm::vec2 sizeDelta) {
    auto* go = engine::GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(anchoredPosition);
    rt->SetSizeDelta(sizeDelta);
    return rt;
}

// A rectangle of `size` centred on its anchor point, with an image on it.
inline engine::ui::Image* MakeImage(const std::string& name, engine::Transform* parent, glm::vec2 center,
                                    glm::vec2 size) {
    // With both anchors in the parent's origin corner and the pivot in the middle, the anchored
    // position is the centre: center {100, 50} with size {40, 20} covers x 80 to 120 and y 40 to
    // 60.
    RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
    return rt->gameObject()->AddComponent<engine::ui::Image>();
}

// An application with a 1080 × 1920 screen, a root canvas at scale 1 (so
// canvas units are screen pixels) and an event system.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        // The UI system goes in before the canvas and the event system are created.
        engine::ui::UISystem::Install(app);
        auto* go = engine::GameObject::CreateWith<RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        root = canvas->rectTransform();
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app.Step(1.0f / 60.0f);
    }
    void Touch(int finger, engine::TouchPhase phase, glm::vec2 at) {
        engine::Input::InjectTouch(finger, phase, at);
        // One frame per call, so a press and its release sent by two calls fall in different
        // frames.
        Step();
    }

    engine::Application app;
    engine::ui::Canvas* canvas = nullptr;
    RectTransform* root = nullptr;
    engine::ui::EventSystem* events = nullptr;
};

} // namespace uitest
