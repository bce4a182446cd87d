#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "foundation/GameServices.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The one speech bubble of the scene: shows a text at a point for a while,
// and hides at once whenever a merge or a piece deletion happens.
class Tooltip : public engine::Copyable<Tooltip> {
  public:
    using Complete = std::function<void()>;

    // The bubble.
    engine::Ref<engine::ui::RectTransform> tooltip;
    // The label inside the bubble.
    engine::Ref<engine::ui::Text> content;
    // The bubble's pointer.
    engine::Ref<engine::ui::RectTransform> point;

    // The cached instance, else the first active Tooltip of the scene (then cached).
    static Tooltip* Instance();

    // Shows `text` at the world position `target` for `time` seconds of game
    // time, then hides and calls `complete`. Ignored while a bubble shows.
    void Show(const std::string& text, const glm::vec3& target, float time, Complete complete);
    // Hides the bubble now; a running show ends without calling its completion.
    void Reset();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine ShowRoutine(std::string text, glm::vec3 target, float time, Complete complete);

    static engine::Ref<Tooltip>& instance() { return GameServices::Current().InstanceOf<Tooltip>(); }
};
