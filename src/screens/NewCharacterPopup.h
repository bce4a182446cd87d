#pragma once
#include <memory>

#include "board/effects/EffectSpace.h"
#include "platform/core/Object.h"
#include "platform/core/Transient.h"
#include "ui/MonoFrame.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
} // namespace engine
class GameData;

// Celebrates the first piece of a new highest level: the president's model,
// name, years and number. Closing it announces a new area when the board has
// just crossed into one.
class NewCharacterPopup : public engine::Copyable<NewCharacterPopup, MonoFrame> {
  public:
    // The model draws over the interface, which is drawn after every world
    // renderer of a lower order.
    static constexpr int ModelSortingOrder = EffectSpace::OverInterface;

    NewCharacterPopup() = default;
    // A copy shows no model yet.
    NewCharacterPopup(const NewCharacterPopup&) = default;

    // Where the model stands.
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::ui::Text> name;
    // "PRESIDENT " and the record's line.
    engine::Ref<engine::ui::Text> info;
    // The piece number (level plus 1).
    engine::Ref<engine::ui::Text> index;

    void OnCloseButtonClicked() override;

    engine::GameObject* Model() const { return main.get(); }

  protected:
    void Start() override;

  private:
    std::shared_ptr<::GameData> GameData() const;

    engine::Transient<engine::Ref<engine::GameObject>> main;
};
