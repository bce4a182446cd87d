// A small scene run frame by frame: the managers' start-up, the first frame,
// an animated command through the main-thread queue, and deferred destruction.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "foundation/CommandProcess.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/MainThreadDispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace {

std::vector<std::string> journal;

// A level loader in miniature: sets the frame rate on Init, builds a board on StartGame.
struct Loader : engine::Copyable<Loader, Manager> {
    void Awake() override { journal.push_back("Loader.Awake"); }
    void OnEnable() override { journal.push_back("Loader.OnEnable"); }
    void Init() override {
        journal.push_back("Loader.Init");
        engine::Time::SetTargetFrameRate(60);
    }
    void Start() override {
        journal.push_back("Loader.Start");
        GameManager::Instance()->StartGame();
    }
    void StartGame() override {
        journal.push_back("Loader.StartGame");
        if (board) engine::Destroy(board.get());
        board = engine::GameObject::Create("SubGame");
    }
    engine::Ref<engine::GameObject> board;
};

// Listens to the bus while active, as the game's screens do.
struct Hud : engine::Copyable<Hud> {
    void OnEnable() override {
        EventDispatcher::Instance().AddListener(EventKey::MANAGER_STARTGAME, this, &Hud::OnStart);
    }
    void OnDisable() override {
        EventDispatcher::Instance().RemoveListener(EventKey::MANAGER_STARTGAME, this, &Hud::OnStart);
    }
    void OnStart() {
        journal.push_back(std::string("Hud.OnStart:") +
                          (GameManager::IsState(GameState::Playing) ? "playing" : "not yet"));
    }
};

// Like the board's animations: Execute only asks the queue for a routine.
class SlideCommand : public Command {
  public:
    explicit SlideCommand(std::function<void()> onComplete) : onComplete_(std::move(onComplete)) {}
    void Execute() override { MainThreadDispatcher::Instance()->StartRoutine(Run(this)); }

  private:
    static engine::Routine Run(SlideCommand* self) {
        self->SetStatus(Status::processing);
        co_await engine::Seconds{0.25};
        self->onComplete_();
        self->SetStatus(Status::complete);
    }
    std::function<void()> onComplete_;
};

using FoundationSceneTest = SceneTest;

TEST_F(FoundationSceneTest, StartUpFirstFrameCommandAndTeardown) {
    journal.clear();
    GameManager::SetState(GameState::None);
    Loader* loader = nullptr;
    app.LoadScene([&](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("Game");
        root->SetActive(false); // filled first, like a scene loaded from its file
        auto* gm = root->AddComponent<GameManager>();
        loader = root->AddComponent<Loader>();
        gm->Managers().emplace_back(loader);
        root->AddComponent<MainThreadDispatcher>();
        engine::GameObject::Create("HUD")->AddComponent<Hud>();
        root->SetActive(true);
    });
    // Creation: GameManager registers and initialises the managers before their own Awake.
    EXPECT_THAT(journal, ::testing::ElementsAre("Loader.Init", "Loader.Awake", "Loader.OnEnable"));
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_TRUE(GameManager::IsState(GameState::None));

    journal.clear();
    Frames(1); // first frame: Start runs the game
    EXPECT_THAT(journal, ::testing::ElementsAre("Loader.Start", "Loader.StartGame", "Hud.OnStart:not yet"));
    EXPECT_TRUE(GameManager::IsState(GameState::Playing));
    ASSERT_TRUE(loader->board);

    // A command holds the queue while its routine plays, from the moment it is accepted.
    int completed = 0;
    CommandProcess& queue = CommandProcess::Instance();
    EXPECT_TRUE(queue.ExecuteCommand(std::make_shared<SlideCommand>([&] { ++completed; })));
    EXPECT_TRUE(queue.HasCommandPrcessing());
    EXPECT_FALSE(queue.ExecuteCommand(std::make_shared<SlideCommand>([&] { ++completed; })));
    Frames(10); // 0.17 s
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(queue.HasCommandPrcessing());
    Frames(6); // past 0.25 s after the routine began
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(queue.HasCommandPrcessing());

    // Building again replaces the board: the old one lives until the end of that frame.
    engine::Ref<engine::GameObject> oldBoard = loader->board;
    GameManager::Instance()->StartGame();
    EXPECT_TRUE(oldBoard);
    Frames(1);
    EXPECT_FALSE(oldBoard);
    EXPECT_TRUE(loader->board);

    // A reload builds everything again; the bus keeps no listener of the old scene.
    GameManager::Instance()->Reload();
    Frames(2);
    EXPECT_TRUE(GameManager::IsState(GameState::Playing)); // the new scene's first frame started again
    EXPECT_EQ(Halvane::Common::IntEventObserver::Instance().ListenerCount(
                  static_cast<int32_t>(EventKey::MANAGER_STARTGAME)),
              1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

} // namespace
