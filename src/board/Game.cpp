#include "board/Game.h"

#include "board/BoardAssets.h"
#include "board/BoardPopups.h"
#include "board/GameLoader.h"
#include "board/PGrid.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/AwayEarnings.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/Json.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StoreError.h"

Game* Game::Instance() {
    if (instance()) return instance().get();
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    instance() = manager->GetManager<Game>();
    return instance().get();
}

::SubGame* Game::SubGame() const {
    return subGame.get();
}

engine::GameObject* Game::Background() const {
    return background.get();
}

std::shared_ptr<::GameData> Game::GameDataCache() const {
    return ThemeResource::Require().CurrentTheme()->GameData();
}

void Game::Init() {
    engine::Time::SetTargetFrameRate(60);
}

void Game::Start() {
    if (Settings::FirstPlay()) {
        if (GameManager* manager = GameManager::Instance()) manager->StartGame();
    }
    // A first start: nothing is played yet, so the tutorial and the world map
    // come first and the game starts when a theme is picked.
    if (GameDataCache()) return;
    if (Settings::FirstPlay()) return;
    BoardPopups::ShowFirstStart();
    Settings::SetFirstPlay(true);
}

void Game::StartGame() {
    // The board is about to be read back from the store, perhaps for the same
    // theme: what it earned since its last write goes there first.
    WriteRunningRecord();
    LoadGame(GetGameData());
    CreateBackground();
}

std::shared_ptr<::GameData> Game::GetGameData() {
    if (auto stored = GameDataCache()) return stored;
    return std::make_shared<::GameData>();
}

void Game::LoadGame(std::shared_ptr<::GameData> record) {
    if (record != gameData) WriteRunningRecord();
    gameData = std::move(record);
    gameTheme = ThemeResource::Require().CurrentTheme();
    GameManager::SetState(GameState::Playing);
    Reset();
    engine::GameObject* go = engine::GameObject::Create("SubGame");
    go->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    auto* board = go->AddComponent<::SubGame>();
    go->AddComponent<PGrid>();
    subGame = board;
    board->Set(this, gameData);
    if (!GameDataCache()) {
        gameData->CreateRandom();
        gameData->CreateRandom();
        gameData->Save();
    }
    // What the board earned while the game was not running (a rebuild in play
    // finds the moment just stored, and credits nothing).
    AwayEarnings::CreditSinceLastMoment(*gameData);
    if (AwayEarnings::Waiting()) ShowAwayWhenFree();
    EventDispatcher::Instance().Dispatch(EventKey::LOAD_LEVEL);
}

void Game::Reset() {
    engine::GameObject* old = subGame ? subGame->gameObject() : nullptr;
    subGame = nullptr;
    if (!old) return;
    // Out of play at once: until the frame's end it would otherwise still
    // spawn and earn on the record it was built for.
    old->SetActive(false);
    engine::Destroy(old);
}

void Game::CreateBackground() {
    if (engine::GameObject* old = background.get()) {
        old->SetActive(false);
        engine::Destroy(old);
    }
    background = nullptr;
    const std::shared_ptr<Theme>& theme = ThemeResource::Require().CurrentTheme();
    if (gameLoader) background = gameLoader->CreateBackground(*theme, canvas.get());
    // Without a matching area the board keeps its previous picture.
    if (auto area = theme->BackgroundData())
        if (boardBackground)
            if (auto picture = BoardAssets::Sprite(area->boardBg))
                boardBackground->SetSprite(std::move(picture));
}

void Game::OnCharacterChanged() {
    if (::SubGame* board = subGame.get())
        for (const auto& view : board->SquareViews)
            if (view) view->UpdateRender();
}

void Game::OnEnable() {
    EventDispatcher::Instance().AddListener(EventKey::CHARACTER_UPGRADE, this, &Game::OnCharacterChanged);
    EventDispatcher::Instance().AddListener(EventKey::CHARACTER_UPGRADE, this, &Game::CreateBackground);
}

void Game::OnDisable() {
    EventDispatcher::Instance().RemoveListener(EventKey::CHARACTER_UPGRADE, this, &Game::OnCharacterChanged);
    EventDispatcher::Instance().RemoveListener(EventKey::CHARACTER_UPGRADE, this, &Game::CreateBackground);
}

void Game::WriteRunningRecord() {
    sinceRecordWritten = 0.0f;
    if (!gameData || !gameTheme || !IPlayerPrefs::IsOpen()) return;
    AwayEarnings::StoreMoment();
    // Under the key of the theme the record was loaded for: the current theme
    // may already be another one while a transition plays. An unchanged record
    // is not written again (nothing to commit).
    const std::string text = engine::ToJsonText(*gameData);
    const engine::PrefValue* stored = IPlayerPrefs::Store().Find(gameTheme->dataName);
    const auto* storedText = stored ? std::get_if<std::string>(stored) : nullptr;
    if (!storedText || *storedText != text) IPlayerPrefs::SetString(gameTheme->dataName, text);
}

void Game::Update() {
    // A frame that took far longer on the wall clock than the game time it
    // stepped: the process was stopped or the machine slept, and the board
    // earned nothing meanwhile.
    const auto now = engine::Time::WallNow();
    if (lastFrameWall && gameData && subGame) {
        const double gap = std::chrono::duration<double>(now - *lastFrameWall).count() -
                           static_cast<double>(engine::Time::unscaledDeltaTime());
        if (gap > AwayEarnings::kMinimumSeconds && AwayEarnings::CreditGap(*gameData, gap) > 0)
            ShowAwayWhenFree();
    }
    lastFrameWall = now;
    // Real frame time: coins collected from a popup that stops the game clock are kept too.
    sinceRecordWritten += engine::Time::unscaledDeltaTime();
    if (sinceRecordWritten >= kRecordInterval) WriteRunningRecord();
}

void Game::ShowAwayWhenFree() {
    if (awayWaiting) return;
    awayWaiting = true;
    StartRoutine(AwayWhenFree());
}

engine::Routine Game::AwayWhenFree() {
    // Behind the consent panel, the first start and any popup already open.
    co_await engine::WaitUntil{[] { return BoardPopups::FreeForAway(); }};
    awayWaiting = false;
    if (AwayEarnings::Waiting()) BoardPopups::ShowAway();
}

void Game::OnApplicationFocus(bool hasFocus) {
    // The game manager commits on the same occasions, but possibly before this
    // handler runs; committing here makes the order irrelevant.
    if (hasFocus) return;
    WriteRunningRecord();
    IPlayerPrefs::CommitPending();
}

void Game::OnApplicationPause(bool paused) {
    if (!paused) return;
    WriteRunningRecord();
    IPlayerPrefs::CommitPending();
}

void Game::OnApplicationQuit() {
    WriteRunningRecord();
    if (!IPlayerPrefs::IsOpen()) return;
    // A refused write has been reported by the store already.
    try {
        IPlayerPrefs::Save();
    } catch (const engine::StoreError&) {
    }
}
