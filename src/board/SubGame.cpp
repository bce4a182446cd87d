/*
 * Runs one board: keeps its cell views, times the spawning of pieces and pays its income. Set
 * stores the record and theme, then starts two routines, Reload for the views and IncomeTick for
 * the coins, while Update counts frame by frame towards the next spawn. The record decides where a
 * piece goes; the views are only searched for the cell it chose. Set must come before ExtendBoard,
 * which uses the record unchecked.
 */
#include "board/SubGame.h"

#include "audio/SoundManager.h"
#include "board/BoardAssets.h"
#include "board/Game.h"
#include "board/GameLoader.h"
#include "board/PGrid.h"
#include "board/SquareView.h"
#include "foundation/EventDispatcher.h"
#include "model/GameData.h"
#include "model/GameResource.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

float SubGame::TimeRatio() const {
    // Without a record the ratio is 0. With an interval of 8, a timer at 2 gives 0.25.
    if (!gameData) return 0.0f;
    return currentTime / gameData->TimeOffset();
}

::GameLoader* SubGame::GameLoader() const {
    return game ? game->gameLoader.get() : nullptr;
}

void SubGame::Set(Game* owner, std::shared_ptr<::GameData> record) {
    game = owner;
    gameData = std::move(record);
    theme = ThemeResource::Require().CurrentTheme();
    // The record must not be null, since it is used here without a check.
    gameData->Initialize();
    StartRoutine(Reload());
    StartRoutine(IncomeTick());
}

engine::Routine SubGame::Reload() {
    Reset();
    if (::GameLoader* loader = GameLoader()) SquareViews = loader->CreateBoard(*gameData, transform());
    // The views destroyed above leave the hierarchy at the end of this frame;
    // only then are the children exactly the new views.
    co_await engine::NextFrame{};
    if (auto* grid = GetComponent<PGrid>()) grid->SortColumn(4, false, 1.4f, 2.2f);
}

void SubGame::Reset() {
    for (const auto& view : SquareViews)
        if (view) engine::Destroy(view->gameObject());
    SquareViews.Reset();
}

void SubGame::ExtendBoard() {
    gameData->ExtendBoard();
    StartRoutine(Reload());
}

void SubGame::ActiveCoin(const SecuredDouble& ratio) {
    isActiveCoinUp = true;
    // The board itself is the source, so DisableCoin can take back this boost and leave those
    // added by other sources.
    AddModifyCoin(this, ratio);
    EventDispatcher::Instance().Dispatch(EventKey::ACTIVE_COIN_UP);
}

void SubGame::AddModifyCoin(const void* source, const SecuredDouble& ratio) {
    coinUp.AddModifier({ratio, StatModType::PercentMult, 0, source});
}

void SubGame::DisableCoin() {
    isActiveCoinUp = false;
    coinUp.RemoveAllModifiersFromSource(this);
    EventDispatcher::Instance().Dispatch(EventKey::DISABLE_COIN_UP);
}

void SubGame::RemoveModifyCoin(const void* source) {
    coinUp.RemoveAllModifiersFromSource(source);
}

bool SubGame::OwnThemeIsCurrent() const {
    const auto themes = ThemeResource::Instance();
    return themes && themes->CurrentTheme() == theme;
}

void SubGame::Update() {
    // A full board freezes the timer at its value; counting goes on from there once a cell is
    // free.
    if (!gameData || gameData->BoardFull()) return;
    // Once another theme has been made current this board is about to be
    // replaced; a spawn now would store this board under the other theme.
    if (!OwnThemeIsCurrent()) return;
    currentTime += engine::Time::deltaTime();
    if (currentTime < gameData->TimeOffset()) return;
    SoundManager::Instance()->PlayOpenBoxSound();
    const std::shared_ptr<Square> cell = gameData->CreateRandom();
    for (const auto& view : SquareViews) {
        if (!view || view->Square() != cell) continue;
        if (auto resources = GameResource::Instance())
            if (const engine::GameObject* templ = BoardAssets::Template(resources->newcharacter)) {
                engine::GameObject* effect = engine::Instantiate(templ);
                effect->transform()->SetPosition(view->transform()->position());
                engine::Destroy(effect, 2.0f);
            }
        break;
    }
    // Starts from zero and drops the overshoot: at an interval of 5, a timer at 5.02 goes to 0,
    // not 0.02.
    currentTime = 0.0f;
}

engine::Routine SubGame::IncomeTick() {
    for (;;) {
        co_await waitBonus;
        const SecuredDouble amount = gameData->BonusAll();
        // The amount comes from this board's record, but is paid to the record of the game's
        // current board when there is one.
        std::shared_ptr<::GameData> running = gameData;
        if (Game* owner = Game::Instance())
            if (::SubGame* board = owner->SubGame())
                if (board->GameData()) running = board->GameData();
        running->AddCoin(amount);
        for (const auto& view : SquareViews)
            if (view) view->GenBonus();
    }
}
