#pragma once
#include <any>
#include <memory>
#include <string>

#include "foundation/SecuredDouble.h"
#include "model/PlayerStatistics.h"
#include "platform/core/Component.h"

class GameData;

// Keeps the player's statistics from the game's own events (merges, new
// presidents, levels, coins, upgrades, boards loaded) and the frame clock;
// nothing in the game calls it. The record is written to the store whenever a
// figure has changed, at most once a second, and when the window loses focus
// or the game quits, so it is committed with the progress saved beside it.
class StatisticsTracker : public engine::Copyable<StatisticsTracker> {
  public:
    // The tracker of the scene, or null.
    static StatisticsTracker* Instance();
    // The figures as they are now (the tracker's own, or the saved record without one).
    static PlayerStatistics Current();

    const PlayerStatistics& Statistics() const { return stats_; }
    // Writes the record to the store now.
    void Write();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

  private:
    void OnMerge();
    void OnNewPresident();
    void OnLevel();
    void OnBoard();
    void OnCoins(const std::any& payload);
    void OnAway(const std::any& payload);
    void OnUpgrade();
    // The running board's progress into the revealed presidents and the highest level.
    void TakeBoard();
    void Changed() { dirty_ = true; }

    PlayerStatistics stats_;
    // The coins last seen, of the board they belong to.
    std::weak_ptr<GameData> coinsOf_;
    double lastCoins_ = 0;
    bool dirty_ = false;
    bool focused_ = true;
    float sinceWrite_ = 0;
    float sinceDayCheck_ = 0;
};
