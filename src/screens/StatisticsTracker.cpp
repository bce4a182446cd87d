/*
 * Gathers the player's statistics while the game runs and keeps them in the preferences store.
 * Awake loads the record or derives a first one, and the bus handlers then update stats_ from
 * event payloads or from the running board. Update adds play time and writes changes at intervals,
 * while losing focus, quitting and destruction write at once. Coins are counted as differences
 * between successive amounts of the same board, which is why that board and its last amount are
 * remembered.
 */
#include "screens/StatisticsTracker.h"

#include <algorithm>
#include <any>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "foundation/EventDispatcher.h"
#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
#include "model/SavedRecords.h"
#include "foundation/GameServices.h"
#include "model/ThemeResource.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "screens/RunningGame.h"

namespace {

engine::Ref<StatisticsTracker>& Registered() {
    return GameServices::Current().InstanceOf<StatisticsTracker>();
}

// Today in local time, "YYYY-MM-DD".
std::string Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and 5 give "2024-01-05".
    return fmt::format("{:04}-{:02}-{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// The saved record, or a first one from the progress saved so far.
PlayerStatistics Saved() {
    if (!IPlayerPrefs::IsOpen()) return {};
    if (auto saved = ReadSavedRecord<PlayerStatistics>(PlayerStatistics::STATISTICS_KEY)) {
        // The record is checked against the themes before use; the pointer is null when there are
        // none.
        saved->Sanitize(ThemeResource::Instance().get());
        return *saved;
    }
    // Reached only when no record could be read.
    if (const auto themes = ThemeResource::Instance()) return PlayerStatistics::FromSavedProgress(*themes);
    return {};
}

constexpr float kWriteEvery = 1.0f;
constexpr float kDayCheckEvery = 60.0f;

} // namespace

StatisticsTracker* StatisticsTracker::Instance() {
    return Registered().get();
}

PlayerStatistics StatisticsTracker::Current() {
    // Returns a copy of the live figures, which may be ahead of the store by the changes not yet
    // written.
    if (StatisticsTracker* t = Instance()) return t->stats_;
    return Saved();
}

void StatisticsTracker::Awake() {
    Registered() = this;
    stats_ = Saved();
    // Opening the game counts as playing today, even if no frame follows.
    stats_.PlayOn(Today());
    Changed();
}

void StatisticsTracker::OnDestroy() {
    // Only the registered tracker writes: one that has been replaced must not overwrite its
    // successor's figures with older ones.
    if (Registered().get() == this) {
        Write();
        Registered() = nullptr;
    }
}

void StatisticsTracker::OnEnable() {
    auto& bus = EventDispatcher::Instance();
    bus.AddListener(EventKey::DO_MERGE, this, &StatisticsTracker::OnMerge);
    bus.AddListener(EventKey::NEW_PET, this, &StatisticsTracker::OnNewPresident);
    bus.AddListener(EventKey::LEVEL_CHANGED, this, &StatisticsTracker::OnLevel);
    bus.AddListener(EventKey::LOAD_LEVEL, this, &StatisticsTracker::OnBoard);
    bus.AddListener(EventKey::MANAGER_STARTGAME, this, &StatisticsTracker::OnBoard);
    bus.AddListener(EventKey::OnCoinChanged, this, &StatisticsTracker::OnCoins);
    bus.AddListener(EventKey::COINS_EARNED_AWAY, this, &StatisticsTracker::OnAway);
    for (EventKey k : {EventKey::TIME_UPGRADE, EventKey::CHARACTER_UPGRADE, EventKey::INCOME_UPGRADE})
        bus.AddListener(k, this, &StatisticsTracker::OnUpgrade);
}

// Mirrors OnEnable pair by pair. A listener added there but not removed here would stay on the bus
// after disabling and be added again on the next enable.
void StatisticsTracker::OnDisable() {
    auto& bus = EventDispatcher::Instance();
    bus.RemoveListener(EventKey::DO_MERGE, this, &StatisticsTracker::OnMerge);
    bus.RemoveListener(EventKey::NEW_PET, this, &StatisticsTracker::OnNewPresident);
    bus.RemoveListener(EventKey::LEVEL_CHANGED, this, &StatisticsTracker::OnLevel);
    bus.RemoveListener(EventKey::LOAD_LEVEL, this, &StatisticsTracker::OnBoard);
    bus.RemoveListener(EventKey::MANAGER_STARTGAME, this, &StatisticsTracker::OnBoard);
    bus.RemoveListener(EventKey::OnCoinChanged, this, &StatisticsTracker::OnCoins);
    bus.RemoveListener(EventKey::COINS_EARNED_AWAY, this, &StatisticsTracker::OnAway);
    for (EventKey k : {EventKey::TIME_UPGRADE, EventKey::CHARACTER_UPGRADE, EventKey::INCOME_UPGRADE})
        bus.RemoveListener(k, this, &StatisticsTracker::OnUpgrade);
}

void StatisticsTracker::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // Unscaled time keeps play time independent of the game's time scale. Only focused frames
    // count, and a bad delta is left out because a single NaN would spoil the total for good.
    if (focused_ && std::isfinite(dt) && dt > 0) {
        stats_.playSeconds = std::min(stats_.playSeconds + dt, PlayerStatistics::kMostSeconds);
        Changed();
    }
    sinceDayCheck_ += dt;
    // Repeated during play so that a session running past midnight also counts the new day, within
    // about a minute.
    if (sinceDayCheck_ >= kDayCheckEvery) {
        sinceDayCheck_ = 0;
        stats_.PlayOn(Today());
    }
    sinceWrite_ += dt;
    // Play time changes nearly every frame, so writes are spaced out instead of following each
    // change.
    if (dirty_ && sinceWrite_ >= kWriteEvery) Write();
}

void StatisticsTracker::Write() {
    sinceWrite_ = 0;
    // With the store closed dirty_ stays set, so the changes are kept for a later attempt.
    if (!dirty_ || !IPlayerPrefs::IsOpen()) return;
    dirty_ = false;
    IPlayerPrefs::Set(PlayerStatistics::STATISTICS_KEY, stats_);
}

void StatisticsTracker::OnApplicationFocus(bool hasFocus) {
    focused_ = hasFocus;
    // Play time stops counting here, and the game may not get another frame, so pending changes
    // are written now.
    if (!hasFocus) Write();
}

void StatisticsTracker::OnApplicationQuit() {
    Write();
}

void StatisticsTracker::OnMerge() {
    // The merge counts even without a running board, in which case TakeBoard does nothing.
    PlayerStatistics::CountOne(stats_.merges);
    TakeBoard();
    Changed();
}

void StatisticsTracker::OnNewPresident() {
    TakeBoard();
}

void StatisticsTracker::OnLevel() {
    TakeBoard();
}

void StatisticsTracker::OnBoard() {
    TakeBoard();
    const auto data = screens::RunningGameData();
    // The amount a board starts with becomes the baseline, not a gain: loading one with 500 coins
    // adds nothing to coins earned.
    coinsOf_ = data;
    lastCoins_ = data ? data->Coin().Value() : 0;
}

void StatisticsTracker::TakeBoard() {
    const auto data = screens::RunningGameData();
    const auto themes = ThemeResource::Instance();
    if (!data || !themes) return;
    const int before = stats_.PresidentsRevealed();
    const int level = stats_.highestLevel;
    // ValueMax() is a level counted from 0 and Reveal is given a count: a highest piece of level 4
    // passes 5.
    stats_.Reveal(themes->CurrentThemeIndex(), data->ValueMax() + 1);
    stats_.highestLevel = std::max(stats_.highestLevel, data->level);
    // Compared with the values from before, so a board that brings nothing new marks no change.
    if (stats_.PresidentsRevealed() != before || stats_.highestLevel != level) Changed();
}

void StatisticsTracker::OnCoins(const std::any& payload) {
    // The pointer form of any_cast gives null for another type instead of throwing.
    const auto* amount = std::any_cast<SecuredDouble>(&payload);
    if (!amount) {
        engine::Log::ErrorOnce(GetInstanceID(),
                               "The statistics were sent a change of coins that is not an amount: "
                               "coins earned are not counted");
        return;
    }
    const double now = amount->Value();
    const auto data = screens::RunningGameData();
    // A change of another board than the one last seen (a board being built)
    // only sets where counting starts.
    if (data && coinsOf_.lock() == data) {
        // Only rises count. From 100, a change to 130 adds 30; spending down to 50 adds nothing
        // but moves the baseline, so a later 60 adds 10.
        const double gain = now - lastCoins_;
        if (std::isfinite(gain) && gain > 0) {
            stats_.coinsEarned = PlayerStatistics::Added(stats_.coinsEarned, gain);
            Changed();
        }
    }
    // Updated even when nothing was counted, so the next change is measured from this amount and
    // board.
    coinsOf_ = data;
    lastCoins_ = now;
}

void StatisticsTracker::OnAway(const std::any& payload) {
    const auto* amount = std::any_cast<SecuredDouble>(&payload);
    // Payloads of another type and amounts that are not finite or not positive are ignored, so
    // this total never falls.
    if (!amount || !std::isfinite(amount->Value()) || amount->Value() <= 0) return;
    stats_.coinsEarnedAway = PlayerStatistics::Added(stats_.coinsEarnedAway, amount->Value());
    Changed();
}

void StatisticsTracker::OnUpgrade() {
    // One event counts as one upgrade, whichever of the three kinds it is.
    PlayerStatistics::CountOne(stats_.upgradesBought);
    Changed();
}
