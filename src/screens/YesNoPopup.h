#pragma once
#include <any>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Transient.h"
#include "ui/MonoFrame.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// A message with a confirm button and, optionally, a cancel button. The
// caller fills it after showing it (StackUI's reference form).
class YesNoPopup : public engine::Copyable<YesNoPopup, MonoFrame> {
  public:
    using Action = std::function<void()>;

    YesNoPopup() = default;
    // A copy starts without actions.
    YesNoPopup(const YesNoPopup&) = default;

    // Set by the template.
    engine::Ref<engine::GameObject> buttonYes;
    engine::Ref<engine::GameObject> buttonNo;
    // The message.
    engine::Ref<engine::ui::Text> title;
    // The confirm button's caption.
    engine::Ref<engine::ui::Text> yesText;

    // Each button shows exactly when its text is given (the cancel button's
    // text only decides that); the actions run on the buttons' taps.
    void SetContent(std::optional<std::string> yesText, std::optional<std::string> noText, std::string title,
                    Action actionYes, Action actionNo);
    void Yes();
    void No();

    void Show(const std::any& data) override;
    // The animated close; the actions are forgotten.
    void OnCloseButtonClicked() override;

  private:
    engine::Transient<Action> actionYes;
    engine::Transient<Action> actionNo;
};
