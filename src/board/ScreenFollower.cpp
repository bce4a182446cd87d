/*
 * Remembers the screen size from Start on and refits the camera and backgrounds when Update sees
 * another one.
 */
#include "board/ScreenFollower.h"

#include "board/CameraController.h"
#include "board/FillToScreen.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

void ScreenFollower::Start() {
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
}

void ScreenFollower::Update() {
    if (engine::Screen::width() == width_ && engine::Screen::height() == height_) return;
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    // The new size is already stored, so coming back from 0 × 0 counts as a change and fits the
    // view again.
    if (width_ <= 0 || height_ <= 0) return; // minimised: nothing to fit
    FitWorld(true);
}

void ScreenFollower::FitWorld(bool refillBackgrounds) {
    // The camera goes first, because the backgrounds stretch to the view it ends up with.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* controller = camera->GetComponent<CameraController>()) controller->Resize();
    if (!refillBackgrounds) return;
    // A background stretches to the view when it is switched on: again, for the new shape.
    for (FillToScreen* fill : engine::Scene::Active().FindObjectsOfType<FillToScreen>()) {
        if (!fill->enabled()) continue;
        fill->SetEnabled(false);
        fill->SetEnabled(true);
    }
}
