#pragma once
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/MonoFrame.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
}
} // namespace engine

// The first-start lesson: two equal pieces slide together into the next
// level, that piece moves beside another equal one and the two merge again.
// The controls that close it appear when the demonstration is over. Shown
// once, under the world map, so it plays when the map has been left.
class TutorialPopup : public engine::Copyable<TutorialPopup, MonoFrame> {
  public:
    // Time between two steps of the demonstration, and of every scale-up.
    static constexpr float StepTime = 0.5f;
    static constexpr float FadeTime = 0.2f;
    static constexpr float FadeDelay = 0.4f;

    TutorialPopup() = default;
    TutorialPopup(const TutorialPopup& other) = default;

    // The first pair and the piece it makes.
    engine::Ref<engine::ui::Image> s1;
    engine::Ref<engine::ui::Image> s11;
    engine::Ref<engine::ui::Image> s12;
    // The second pair: s2 takes the place of s12.
    engine::Ref<engine::ui::Image> s2;
    engine::Ref<engine::ui::Image> s21;
    // The piece the second pair makes.
    engine::Ref<engine::GameObject> s22;
    // The line under the demonstration while it plays; `tutorial` takes its place at the end.
    engine::Ref<engine::GameObject> caption;
    // Shown at the end.
    engine::Ref<engine::GameObject> ok;
    engine::Ref<engine::GameObject> tutorial;

  protected:
    void Start() override;

  private:
    engine::Routine Demonstration();
};
