/*
 * Shows one bubble at a time with a routine that spans several frames. Show starts ShowRoutine,
 * which fills, places, lays out and finally hides the bubble. Reset cuts that short, called
 * directly or by the two events listened to while the component is enabled.
 */
#include "ui/Tooltip.h"

#include "foundation/EventDispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

Tooltip* Tooltip::Instance() {
    if (instance()) return instance().get();
    instance() = engine::Scene::Active().FindFirstObjectOfType<Tooltip>();
    return instance().get();
}

void Tooltip::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::DO_MERGE, this, &Tooltip::Reset);
    EventDispatcher::Instance().AddListener(EventKey::DELETE_PET, this, &Tooltip::Reset);
}

void Tooltip::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::DO_MERGE, this, &Tooltip::Reset);
    EventDispatcher::Instance().RemoveListener(EventKey::DELETE_PET, this, &Tooltip::Reset);
}

void Tooltip::OnDestroy() {
    if (instance().get() == this) instance() = nullptr;
}

void Tooltip::Show(const std::string& text, const glm::vec3& target, float time, Complete complete) {
    // The bubble's own active flag is the busy mark.
    if (!tooltip || tooltip->gameObject()->activeSelf()) return;
    StartRoutine(ShowRoutine(text, target, time, std::move(complete)));
}

void Tooltip::Reset() {
    StopAllRoutines();
    if (tooltip) tooltip->gameObject()->SetActive(false);
    if (point) point->gameObject()->SetActive(false);
}

// Text is taken by value because the routine outlives the caller's string across its waits.
engine::Routine Tooltip::ShowRoutine(std::string text, glm::vec3 target, float time, Complete complete) {
    if (content) content->SetText(text);
    if (point) point->gameObject()->SetActive(true);
    tooltip->gameObject()->SetActive(true);
    transform()->SetPosition(target);
    co_await engine::EndOfFrame{};
    // The bubble may be destroyed during a wait, so it is tested after each one.
    if (!tooltip) co_return;

    // Off and on again, so the bubble's layout is rebuilt around the new text.
    tooltip->gameObject()->SetActive(false);
    tooltip->gameObject()->SetActive(true);
    co_await engine::EndOfFrame{};
    if (!tooltip) co_return;

    if (point) {
        glm::vec3 p = point->position();
        // Only x follows the target; the pointer keeps its height and depth.
        p.x = target.x;
        point->SetPosition(p);
    }
    co_await engine::Seconds{time};

    if (tooltip) tooltip->gameObject()->SetActive(false);
    if (point) point->gameObject()->SetActive(false);
    // Called after hiding, so the callback can itself call Show without being ignored.
    if (complete) complete();
}
