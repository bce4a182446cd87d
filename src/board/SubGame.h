#pragma once
#include <memory>
#include <vector>

#include "board/Stat.h"
#include "foundation/SecuredDouble.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"

class Game;
class GameData;
class GameLoader;
class SquareView;
class Theme;

// The running board: holds the running record and the cell views, puts a new
// piece on a random free cell every spawn interval while a cell is free, and
// adds the whole board's income to the coins once per second.
class SubGame : public engine::Copyable<SubGame> {
  public:
    SubGame() = default;
    SubGame(const SubGame&) = default;

    // The cell views in board order, made by Reload: a copy makes its own.
    engine::Transient<std::vector<engine::Ref<SquareView>>> SquareViews;
    bool Win = false;
    Stat speedUp{1.0};
    Stat coinUp{1.0};
    bool isActiveSpeedUp = false;
    bool isActiveCoinUp = false;

    const std::shared_ptr<::GameData>& GameData() const { return gameData; }
    // How far the spawn timer has run: 0 just after a spawn, 1 at the next.
    float TimeRatio() const;

    // Keeps both, builds the cell views at once (the layout follows a frame
    // later) and starts the income tick.
    void Set(Game* owner, std::shared_ptr<::GameData> record);
    engine::Routine Reload();
    // Destroys every cell view.
    void Reset();
    void ExtendBoard();
    void ActiveCoin(const SecuredDouble& ratio);
    void AddModifyCoin(const void* source, const SecuredDouble& ratio);
    void DisableCoin();
    void RemoveModifyCoin(const void* source);

  protected:
    ::GameLoader* GameLoader() const;
    void Update() override;

    engine::Transient<engine::Ref<Game>> game;

  private:
    engine::Routine IncomeTick();
    bool OwnThemeIsCurrent() const;

    engine::Transient<std::shared_ptr<::GameData>> gameData;
    // The theme the board was built for.
    engine::Transient<std::shared_ptr<Theme>> theme;
    engine::Transient<float> currentTime;
    engine::Transient<engine::Seconds, 1> waitBonus;
};
