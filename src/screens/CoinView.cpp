#include "screens/CoinView.h"

#include "foundation/EventDispatcher.h"
#include "model/GameData.h"
#include "platform/ui/Text.h"
#include "screens/RunningGame.h"

void CoinView::OnEnable() {
    OnCoinChanged();
    EventDispatcher::Instance().AddListener(EventKey::OnCoinChanged, this, &CoinView::OnCoinChanged);
    // The counter usually becomes active before the first board exists, and a
    // new board brings other coins: without this the label would show the
    // previous amount until the next income tick.
    EventDispatcher::Instance().AddListener(EventKey::MANAGER_STARTGAME, this, &CoinView::OnCoinChanged);
    // Another notation is shown at once, not at the next tick.
    EventDispatcher::Instance().AddListener(EventKey::OPTIONS_CHANGED, this, &CoinView::OnCoinChanged);
}

void CoinView::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::OnCoinChanged, this, &CoinView::OnCoinChanged);
    EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_STARTGAME, this, &CoinView::OnCoinChanged);
    EventDispatcher::Instance().RemoveListener(EventKey::OPTIONS_CHANGED, this, &CoinView::OnCoinChanged);
}

void CoinView::OnCoinChanged() {
    // The payload is the new amount; the label reads the record itself.
    const auto data = screens::RunningGameData();
    if (!data || !text) return;
    text->SetText(data->Coin().FormattedString());
    StopRoutine(prepare_);
    prepare_ = StartRoutine(PrepareNextAmount());
}

engine::Routine CoinView::PrepareNextAmount() {
    co_await engine::Seconds{PrepareDelay};
    // Only a guess: a purchase or a merge in between makes it a picture never shown.
    const auto data = screens::RunningGameData();
    if (data && text) text->Prepare((data->Coin() + data->BonusAll()).FormattedString());
}
