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
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/StoreError.h"

Game::Game(const Game& other)
    : Copyable(other), gameLoader(other.gameLoader), canvas(other.canvas),
      boardBackground(other.boardBackground) {}

Game* Game::Instance() {
    if (instance) return instance.get();
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;
    instance = manager->GetManager<Game>();
    return instance.get();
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
    LoadGame(GetGameData());
    CreateBackground();
}

std::shared_ptr<::GameData> Game::GetGameData() {
    if (auto stored = GameDataCache()) return stored;
    return std::make_shared<::GameData>();
}

void Game::LoadGame(std::shared_ptr<::GameData> record) {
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

void Game::SaveRunningRecord() {
    if (!subGame || !gameData || !gameTheme || !IPlayerPrefs::IsOpen()) return;
    // Under the key of the theme the record was loaded for: the current theme
    // may already be another one while a transition plays.
    gameTheme->SetGameData(*gameData);
    // The game manager flushes the store on the same occasions, but possibly
    // before this handler runs; flushing here makes the order irrelevant. A
    // refused write has been reported by the store already.
    try {
        IPlayerPrefs::Save();
    } catch (const engine::StoreError&) {
    }
}

void Game::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveRunningRecord();
}

void Game::OnApplicationPause(bool paused) {
    if (paused) SaveRunningRecord();
}

void Game::OnApplicationQuit() {
    SaveRunningRecord();
}
