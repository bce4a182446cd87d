/*
 * Turns a key press into a click on the close button of the frame on top of the UI stack. Update
 * polls the keys and Press makes the checks, giving up with false at the first that fails.
 */
#include "screens/BackKey.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/EventData.h"
#include "screens/PrivacyStatement.h"
#include "ui/FrameType.h"
#include "ui/MonoFrame.h"
#include "ui/StackUI.h"

namespace {

// Depth first, the object itself before its children. An inactive object ends the search of its
// whole subtree, so a hidden close button is not found.
engine::GameObject* FindActive(engine::GameObject* go, const char* name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (engine::Transform* child : go->transform()->children())
        if (engine::GameObject* found = FindActive(child->gameObject(), name)) return found;
    return nullptr;
}

bool ConsentShown() {
    for (PrivacyStatement* consent : engine::Scene::Active().FindObjectsOfType<PrivacyStatement>())
        if (consent->popup && consent->popup->activeInHierarchy()) return true;
    return false;
}

} // namespace

bool BackKey::Press() {
    // The consent panel lies over everything and asks for an answer.
    if (ConsentShown()) return false;
    StackUI* stack = StackUI::Instance();
    if (!stack) return false;
    auto* top = dynamic_cast<MonoFrame*>(stack->Current());
    if (!top || top->closing() || top->dismissed()) return false;
    engine::GameObject* button = FindActive(top->gameObject(), kFrameCloseButton);
    if (!button) return false;
    // The click goes straight to the button without a ray cast, so the fields a real pointer would
    // have filled are set by hand.
    engine::ui::PointerEventData click;
    click.pointerPress = button;
    click.eligibleForClick = true;
    return engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(
        button, click, &engine::ui::IPointerClickHandler::OnPointerClick);
}

void BackKey::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
        engine::Input::GetKeyDown(engine::KeyCode::Back))
        Press();
}
