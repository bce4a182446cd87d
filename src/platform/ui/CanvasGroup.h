#pragma once
#include "platform/core/GameObject.h"

namespace engine::ui {

// Fades, disables or hides from pointers a whole UI subtree at once. Groups
// nest: alphas multiply and any group that is not interactable (or does not
// block raycasts) switches that off for everything under it, up to a group
// that ignores its parents.
class CanvasGroup : public Copyable<CanvasGroup> {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined effect of the enabled groups on `go` and above it.
    static float AlphaOf(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool BlocksRaycasts(const GameObject* go);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine::ui
