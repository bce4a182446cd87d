#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
} // namespace engine

// A short line over the board while the game's commits keep failing ("Progress
// can't be saved: the disk is full"); it goes with the first commit that lands.
class SaveNotice : public engine::Copyable<SaveNotice> {
  public:
    SaveNotice() = default;
    SaveNotice(const SaveNotice& other) = default;

    // Shown only while there is something to say.
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::ui::Text> text;

  protected:
    void Update() override;
};
