#pragma once
#include <memory>
#include <vector>

#include "board/Stat.h"
#include "foundation/SecuredDouble.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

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
    SubGame(const SubGame& other);

    // The cell views in board order.
    std::vector<engine::Ref<SquareView>> SquareViews;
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

    engine::Ref<Game> game;

  private:
    engine::Routine IncomeTick();
    bool OwnThemeIsCurrent() const;

    std::shared_ptr<::GameData> gameData;
    // The theme the board was built for.
    std::shared_ptr<Theme> theme;
    float currentTime = 0.0f;
    engine::Seconds waitBonus{1.0};
};
