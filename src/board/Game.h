#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "foundation/GameServices.h"
#include "foundation/Manager.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine
class GameData;
class GameLoader;
class SubGame;
class Theme;

// The manager that puts the current theme's board on screen: on every start
// of the game it reads the theme's saved progress (or makes a new record),
// replaces the running board with a new one and puts the theme's background
// behind it. On a first start it shows the tutorial and the world map instead.
class Game : public engine::Copyable<Game, Manager> {
  public:
    Game() = default;
    // A copy shares the editor fields, not the running board.
    Game(const Game&) = default;

    engine::Ref<::GameLoader> gameLoader;
    // Parent of the scene background.
    engine::Ref<engine::Transform> canvas;
    // Renderer of the board picture.
    engine::Ref<engine::SpriteRenderer> boardBackground;

    // The game manager's Game, cached; null without a game manager or when it has none.
    static Game* Instance();

    ::SubGame* SubGame() const;
    // The current theme's stored record, read anew on every call; null when none is stored.
    std::shared_ptr<::GameData> GameDataCache() const;
    int CurentLevel() const { return currentLevel; }
    const std::shared_ptr<::GameData>& GameData() const { return gameData; }
    engine::GameObject* Background() const;

    void Init() override;
    void StartGame() override;
    void Win() override {}
    void Lose() override {}

    // The current theme's stored record, or a new one.
    std::shared_ptr<::GameData> GetGameData();
    void LoadGame(std::shared_ptr<::GameData> record);
    // Destroys the running board, if any.
    void Reset();
    void CreateBackground();
    void OnCharacterChanged();

  protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    // Coins and experience change in the running record only; the whole record
    // is written to the store's memory (under the theme it was loaded for) every
    // kRecordInterval of frame time, before the board is replaced or read back,
    // and on the way out (focus lost, pause, quit). The game manager commits it
    // to the file at the end of the frame.
    void WriteRunningRecord();
    static constexpr float kRecordInterval = 0.5f;
    engine::Transient<float> sinceRecordWritten;
    // The earnings while away are shown once nothing else holds the screen.
    void ShowAwayWhenFree();
    engine::Routine AwayWhenFree();
    engine::Transient<bool> awayWaiting;
    engine::Transient<std::optional<std::chrono::system_clock::time_point>> lastFrameWall;

    static engine::Ref<Game>& instance() { return GameServices::Current().InstanceOf<Game>(); }

    // The board being played: a copy loads its own.
    engine::Transient<engine::Ref<::SubGame>> subGame;
    engine::Transient<int> currentLevel;
    engine::Transient<std::shared_ptr<::GameData>> gameData;
    // The theme the running record belongs to.
    engine::Transient<std::shared_ptr<Theme>> gameTheme;
    engine::Transient<engine::Ref<engine::GameObject>> background;
};
