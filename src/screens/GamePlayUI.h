#pragma once
#include <any>
#include <memory>

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
} // namespace ui
} // namespace engine
class GameData;

// The main panel of the game screen: the player level with its experience
// bar, the badge announcing a president the player has not looked at yet, and
// the buttons that open the album, the world map, the settings and the daily
// calendar. It redraws from the bus and holds nothing of the game itself.
class GamePlayUI : public engine::Copyable<GamePlayUI> {
  public:
    static constexpr float BarTime = 0.5f;
    static constexpr float BarDelayAfterMerge = 1.0f;

    GamePlayUI() = default;
    GamePlayUI(const GamePlayUI&) = default;

    // The experience bar (a filled image).
    engine::Ref<engine::ui::Image> process;
    // "LEVEL " and the player level plus 1.
    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::GameObject> levelUpButton;
    engine::Ref<engine::GameObject> levelProcess;
    // The badge shown while a new president waits in the album.
    engine::Ref<engine::GameObject> newPresident;
    // Shaken while the badge shows.
    engine::Ref<engine::GameObject> presidentInfo;

    // Shows the badge exactly while the new-president flag is set, and shakes
    // presidentInfo while it does.
    void UpdateUI();
    // A new president was announced: the flag is set and the badge shown.
    void OnNewPresident();

    void OpenSettings();
    // Clears the new-president flag and opens the album.
    void OpenPresidentPopup();
    void OpenMap();
    void OpenCalendar();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnMerge(const std::any& data);
    void OnLevelChanged();
    void OnStartGame();
    engine::Routine StartRoutineBody();
    std::shared_ptr<::GameData> GameData() const;
    float ExpRatio() const;

    engine::Transient<engine::Tween> shake;
};
