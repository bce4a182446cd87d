/*
 * Drives GameManager through creation, broadcasts to its managers, a scene reload and application
 * focus changes, and checks the order in which things happen. Managers and bus listeners write to
 * one journal, so a single list shows calls and announcements interleaved. The managers reach that
 * journal through a global pointer which the fixture sets and resets, and the tests clear it
 * between steps to look at one broadcast at a time.
 */
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/IPlayerPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/PrefsStore.h"

namespace {

// Null outside the life of a fixture; Note then drops the entry instead of writing to a journal
// that is gone.
std::vector<std::string>* g_journal = nullptr;
void Note(const std::string& s) {
    if (g_journal) g_journal->push_back(s);
}

struct NamedManager : engine::Copyable<NamedManager, Manager> {
    std::string tag;
    bool failStart = false;
    void Init() override { Note(tag + ".Init"); }
    // Records the numeric state seen during the call, so "a.StartGame:0" shows that the state was
    // still None. The throw comes after the note, so a failing manager still leaves its entry.
    void StartGame() override {
        Note(tag + ".StartGame:" + std::to_string(static_cast<int>(GameManager::State())));
        if (failStart) throw std::runtime_error("start failed");
    }
    void Win() override { Note(tag + ".Win"); }
};

// Asks for GameManager::Instance during its own creation.
struct EarlyAsker : engine::Copyable<EarlyAsker> {
    void Awake() override { asked = GameManager::Instance(); }
    GameManager* asked = nullptr;
};

class GameManagerTest : public SceneTest {
  protected:
    GameManagerTest() {
        g_journal = &journal;
        GameManager::SetState(GameState::None);
        // The listener id joins the fixture's address with the key's number, which keeps the three
        // registrations apart. The key is captured by value because the loop variable is gone when
        // the event fires. The lambdas hold this, so the destructor has to remove the same three
        // keys.
        for (EventKey k : {EventKey::MANAGER_INIT, EventKey::MANAGER_STARTGAME, EventKey::MANAGER_WIN})
            EventDispatcher::Instance().AddListener(
                k, Halvane::Common::ListenerId::Tagged(this, static_cast<int>(k)),
                [this, k] { journal.push_back(std::string("event:") + EventKeyName(k)); });
    }
    ~GameManagerTest() override {
        for (EventKey k : {EventKey::MANAGER_INIT, EventKey::MANAGER_STARTGAME, EventKey::MANAGER_WIN})
            EventDispatcher::Instance().RemoveListener(k);
        // This body runs before the journal member and the base fixture are destroyed, so a
        // manager called during the rest of the teardown finds null.
        g_journal = nullptr;
    }

    static NamedManager* MakeManager(engine::GameObject* go, const std::string& tag) {
        auto* m = go->AddComponent<NamedManager>();
        // The tag is set after the component is made, so a manager has to be named before a
        // GameManager initialises it; otherwise its entry would read ".Init".
        m->tag = tag;
        return m;
    }
    // A GameManager made inactive first, so its list is filled before its creation step.
    GameManager* MakeGameManager(const std::vector<Manager*>& list) {
        engine::GameObject* go = engine::GameObject::Create("GameManager");
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        for (Manager* m : list)
            gm->Managers().emplace_back(m);
        // For the first GameManager, activation initialises the listed managers at once, so
        // callers can read the journal without running a frame.
        go->SetActive(true);
        return gm;
    }
    std::vector<std::string> journal;
};

TEST_F(GameManagerTest, BroadcastsRunInListOrderThenAnnounceThenSetTheState) {
    engine::GameObject* holder = engine::GameObject::Create("managers");
    NamedManager* a = MakeManager(holder, "a");
    NamedManager* b = MakeManager(holder, "b");
    GameManager* gm = MakeGameManager({a, nullptr, b}); // an empty slot between two managers
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_THAT(journal, ::testing::ElementsAre("a.Init", "b.Init", "event:MANAGER_INIT"));
    // The empty slot is skipped with one error per broadcast: one here from Init, and a second
    // after StartGame below.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Manager not found", engine::LogLevel::Error));
    EXPECT_TRUE(GameManager::IsState(GameState::None));

    journal.clear();
    gm->StartGame();
    // The managers and the listeners run before the state becomes Playing.
    EXPECT_THAT(journal, ::testing::ElementsAre("a.StartGame:0", "b.StartGame:0", "event:MANAGER_STARTGAME"));
    EXPECT_TRUE(GameManager::IsState(GameState::Playing));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // Lookup by type gives the first match in list order. Both a and b fit NamedManager and the
    // base Manager, so a is returned; a type that no entry has gives null.
    EXPECT_EQ(gm->GetManager<NamedManager>(), a);
    EXPECT_EQ(gm->GetManager<Manager>(), a);
    EXPECT_EQ(gm->GetManager<GameManager>(), nullptr);

    // A destroyed manager counts as empty.
    engine::Destroy(a);
    // The entry counts as empty once the deferred destruction has happened, hence the frame.
    Frames(1);
    journal.clear();
    gm->Win();
    EXPECT_THAT(journal, ::testing::ElementsAre("b.Win", "event:MANAGER_WIN"));
    EXPECT_TRUE(GameManager::IsState(GameState::Win));
}

TEST_F(GameManagerTest, EmptyListOnlyAnnouncesAndSetsTheState) {
    GameManager* gm = MakeGameManager({});
    journal.clear();
    gm->StartGame();
    EXPECT_THAT(journal, ::testing::ElementsAre("event:MANAGER_STARTGAME"));
    EXPECT_TRUE(GameManager::IsState(GameState::Playing));
    gm->Lose();
    EXPECT_TRUE(GameManager::IsState(GameState::Lose));
    // Replaying leads from Lose back to Playing.
    gm->RePlay();
    EXPECT_TRUE(GameManager::IsState(GameState::Playing));
}

TEST_F(GameManagerTest, AFailingManagerAbortsTheBroadcast) {
    engine::GameObject* holder = engine::GameObject::Create("managers");
    NamedManager* a = MakeManager(holder, "a");
    NamedManager* b = MakeManager(holder, "b");
    a->failStart = true;
    GameManager* gm = MakeGameManager({a, b});
    journal.clear();
    // The exception passes through StartGame to the caller, so b, the announcement and the state
    // change are not reached.
    EXPECT_THROW(gm->StartGame(), std::runtime_error);
    EXPECT_THAT(journal, ::testing::ElementsAre("a.StartGame:0"));
    EXPECT_TRUE(GameManager::IsState(GameState::None));
}

TEST_F(GameManagerTest, InitRunsOnceWhoeverComesFirstAndASecondGameManagerStaysInert) {
    // One object: the asker's creation step runs before the GameManager's own.
    engine::GameObject* root = engine::GameObject::Create("root");
    root->SetActive(false);
    EarlyAsker* asker = root->AddComponent<EarlyAsker>();
    GameManager* gm = root->AddComponent<GameManager>();
    gm->Managers().emplace_back(MakeManager(root, "a"));
    root->SetActive(true);
    EXPECT_EQ(asker->asked, gm);
    // One Init entry, although the asker's Instance call came first and the GameManager's own
    // creation step followed it.
    EXPECT_THAT(journal, ::testing::ElementsAre("a.Init", "event:MANAGER_INIT"));

    journal.clear();
    GameManager* second = MakeGameManager({MakeManager(root, "b")});
    // The second list holds b, yet neither b.Init nor another announcement appears.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_NE(second, gm);
}

TEST_F(GameManagerTest, AddThreadInitialisesAtOnceAndJoinsLaterBroadcasts) {
    engine::GameObject* holder = engine::GameObject::Create("managers");
    GameManager* gm = MakeGameManager({MakeManager(holder, "a")});
    journal.clear();
    NamedManager* late = MakeManager(holder, "late");
    gm->AddThread(late);
    // Just the late manager is initialised: a does not run Init again, and MANAGER_INIT is not
    // announced a second time.
    EXPECT_THAT(journal, ::testing::ElementsAre("late.Init"));
    journal.clear();
    gm->StartGame();
    EXPECT_THAT(journal,
                ::testing::ElementsAre("a.StartGame:0", "late.StartGame:0", "event:MANAGER_STARTGAME"));
    gm->RemoveThread(late);
    gm->RemoveThread(late); // absent: nothing
    // Removal shortens the list to a alone rather than leaving an empty slot, which would log an
    // error in later broadcasts.
    EXPECT_EQ(gm->Managers().size(), 1u);
}

TEST_F(GameManagerTest, ReloadResetsTheStateAndTheNewSceneRegistersAgain) {
    int builds = 0;
    GameManager* built = nullptr;
    // Reload runs this builder again, so builds counts the first load and the reload.
    app.LoadScene([&](engine::Scene&) {
        ++builds;
        built = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    });
    GameManager* first = built;
    engine::Ref<GameManager> firstRef(first);
    EXPECT_EQ(GameManager::Instance(), first);
    // Leaves the state at Playing, so that finding None after Reload shows a real reset.
    first->StartGame();
    first->Reload();
    EXPECT_TRUE(GameManager::IsState(GameState::None));
    // The state is reset inside Reload itself, but the new scene is checked for after a frame.
    Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(firstRef); // (the new one may reuse its address)
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(GameManager::Instance(), built);
    // The journal is not cleared in this test, so the count of 2 covers one announcement from each
    // of the two scenes.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "event:MANAGER_INIT"), 2);
}

TEST_F(GameManagerTest, FocusChangesAndQuitFlushThePreferenceStore) {
    IPlayerPrefs::OpenInMemory();
    MakeGameManager({});
    Frames(1);
    IPlayerPrefs::SetInt("probe", 1);
    ASSERT_TRUE(IPlayerPrefs::Store().HasPendingChanges());
    app.SetFocus(false);
    Frames(1);
    EXPECT_FALSE(IPlayerPrefs::Store().HasPendingChanges());
    // A new value is written before each step, since a store with nothing pending would pass the
    // check without any flush. Losing focus, gaining it and quitting each have to commit.
    IPlayerPrefs::SetInt("probe", 2);
    app.SetFocus(true);
    Frames(1);
    EXPECT_FALSE(IPlayerPrefs::Store().HasPendingChanges());
    IPlayerPrefs::SetInt("probe", 3);
    app.Quit();
    Frames(1);
    EXPECT_FALSE(IPlayerPrefs::Store().HasPendingChanges());
    IPlayerPrefs::Close();
    // Without a store the handlers have nothing to do (and do not fail).
    EXPECT_NO_THROW(GameManager::Instance()->OnApplicationFocus(true));
}

} // namespace
