/*
 * Checks GameServices, which makes one object per type on request and holds the state behind the
 * dispatcher, the command queue, the preferences and the game state. Constructing one makes it
 * current; destroying it ends its objects, newest first, and hands the place back to the one it
 * shadowed. The tests cover separation between runs, nesting, teardown order, many types,
 * construction that reaches itself, and saving on drop. The last suite looks at what answers when
 * no services are live.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CommandProcess.h"
#include "foundation/EventDispatcher.h"
#include "foundation/GameManager.h"
#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/PlayerOptions.h"
#include "foundation/SceneFixture.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StorageTestUtil.h"

namespace {

// Execute does nothing and sets no status, so once accepted the command keeps the queue busy. It
// also serves as a simple type to ask the services for.
class HeldCommand : public Command {
  public:
    void Execute() override {}
};

// What one run leaves behind in each kind of state the services hold.
void LeaveARun(GameManager* manager, int& raised) {
    IPlayerPrefs::OpenInMemory();
    IPlayerPrefs::SetInt("COINS_SEEN", 7);
    PlayerOptions::SetNumberNotation(Notation::Scientific);
    EventDispatcher::Instance().AddListener(EventKey::DO_MERGE,
                                            Halvane::Common::ListenerId::Tagged(&raised, 1),
                                            EventDispatcher::PlainCallback([&raised] { ++raised; }));
    // A failed ASSERT returns from this helper alone: the failure is recorded, but the calling
    // test goes on.
    ASSERT_TRUE(CommandProcess::Instance().ExecuteCommand(std::make_shared<HeldCommand>()));
    GameManager::SetState(GameState::Playing);
    // The manager was created before these services, so its slot here is filled by hand.
    GameServices::Current().InstanceOf<GameManager>() = manager;
    AppSettings::openUrl() = nullptr;
}

class GameServicesTest : public SceneTest {};

// Each of these is made from the services and needs the next: the last needs the first.
struct LoopStart;
struct LoopMiddle {
    LoopMiddle();
};
struct LoopStart {
    LoopStart() { GameServices::Current().Get<LoopMiddle>(); }
};
// Defined outside the class because Get needs LoopStart to be a complete type.
LoopMiddle::LoopMiddle() {
    GameServices::Current().Get<LoopStart>();
}
struct SelfMade {
    SelfMade() { GameServices::Current().Get<SelfMade>(); }
};

TEST_F(GameServicesTest, TwoRunsOneAfterTheOtherShareNothing) {
    auto* manager = engine::GameObject::Create("Manager")->AddComponent<GameManager>();
    // Declared outside the scope of the first run because the listener captures it by reference; a
    // listener that survived would raise it from 0.
    int raised = 0;
    {
        GameServices first;
        LeaveARun(manager, raised);
        EXPECT_EQ(PlayerOptions::NumberNotation(), Notation::Scientific);
    }
    GameServices second;
    EXPECT_FALSE(IPlayerPrefs::IsOpen());
    // Opens a store belonging to the second run, so that the missing key can be checked.
    IPlayerPrefs::OpenInMemory();
    EXPECT_FALSE(IPlayerPrefs::HasKey("COINS_SEEN"));
    EXPECT_EQ(PlayerOptions::NumberNotation(), Notation::Letters);
    EventDispatcher::Instance().Dispatch(EventKey::DO_MERGE);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(CommandProcess::Instance().HasCommandPrcessing());
    EXPECT_EQ(CommandProcess::Instance().CommandCount(), 0);
    EXPECT_TRUE(GameManager::IsState(GameState::None));
    // The component itself still exists in the scene; what has to be empty is its slot in the new
    // services.
    EXPECT_FALSE(GameServices::Current().InstanceOf<GameManager>());
    EXPECT_TRUE(AppSettings::openUrl());
}

TEST_F(GameServicesTest, TheNewestLiveServicesAreCurrentAndDroppingOneGivesBackTheOneItShadowed) {
    GameServices& outside = GameServices::Current();
    // Held by pointer so that the services can be dropped in an order that nested scopes would not
    // allow.
    auto outer = std::make_unique<GameServices>();
    EXPECT_EQ(&GameServices::Current(), outer.get());
    auto middle = std::make_unique<GameServices>();
    auto inner = std::make_unique<GameServices>();
    EXPECT_EQ(&GameServices::Current(), inner.get());
    // Out of order: the chain closes over the gap.
    middle.reset();
    EXPECT_EQ(&GameServices::Current(), inner.get());
    inner.reset();
    EXPECT_EQ(&GameServices::Current(), outer.get());
    outer.reset();
    EXPECT_EQ(&GameServices::Current(), &outside);
}

// Each records its end; `reach` is reached from the destructor, as teardown code reaches services.
struct Ends {
    std::vector<std::string> order;
};
// Destructors take no arguments, so they find the record through this pointer. It has to be set
// before the services go and stay set until they are gone.
Ends* g_ends = nullptr;
struct Early {
    int value = 1;
    ~Early() { g_ends->order.push_back("early"); }
};
struct MadeWhileGoing {
    ~MadeWhileGoing() { g_ends->order.push_back("made while going"); }
};
struct Late {
    ~Late() {
        // Made before this one: still there.
        g_ends->order.push_back("late sees early " +
                                std::to_string(GameServices::Current().Get<Early>().value));
        // Get still makes objects during teardown, and such a late one has to be ended as well.
        GameServices::Current().Get<MadeWhileGoing>();
    }
};

TEST_F(GameServicesTest, ObjectsGoInReverseOrderOfMakingAndOneMadeWhileTheyGoGoesToo) {
    Ends ends;
    g_ends = &ends;
    {
        GameServices services;
        // Changed from the initial 1, so that "late sees early 5" shows the destructor reached
        // this same object and not a fresh one.
        services.Get<Early>().value = 5;
        services.Get<Late>();
        // Find looks without making, so it gives null for a type not yet asked for.
        EXPECT_EQ(services.Find<MadeWhileGoing>(), nullptr);
    }
    g_ends = nullptr;
    // The one made while they go is the newest: it goes next, before the earlier ones.
    EXPECT_EQ(ends.order, (std::vector<std::string>{"late sees early 5", "made while going", "early"}));
}

template <int N> struct Numbered { int value = N; };
// The first fold makes and doubles the values of all the types before the second checks any, so
// two types sharing a slot would show. For N = 3 the object starts at 3 and has to read 6; for N =
// 0 the value stays 0, so just its presence is tested.
template <int... N> bool EachHoldsItsOwn(GameServices& services, std::integer_sequence<int, N...>) {
    ((services.Get<Numbered<N>>().value *= 2), ...);
    return ((services.Find<Numbered<N>>() && services.Find<Numbered<N>>()->value == 2 * N) && ...);
}

TEST_F(GameServicesTest, MoreTypesThanTheInlineSlotsEachKeepTheirOwn) {
    GameServices services;
    // The count has to stay above the number of inline slots, or the storage beyond them is not
    // exercised.
    EXPECT_TRUE(EachHoldsItsOwn(services, std::make_integer_sequence<int, 160>{}));
}

TEST_F(GameServicesTest, AMakingThatReachesItsOwnTypeFailsNamingItAndLeavesTheServicesUsable) {
    GameServices services;
    // Returns the message of the logic_error, or "no failure", so that a missing throw fails the
    // comparison too. Other exception types pass through.
    const auto failure = [](auto get) -> std::string {
        try {
            get();
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "no failure";
    };
    // The expected text spells out the anonymous namespace, so moving SelfMade elsewhere changes
    // it.
    EXPECT_EQ(
        failure([] { GameServices::Current().Get<SelfMade>(); }),
        "GameServices: making (anonymous namespace)::SelfMade reaches (anonymous namespace)::SelfMade again; "
        "it cannot be made from its own construction");
    // LoopStart's constructor asks for LoopMiddle, whose constructor asks for LoopStart while that
    // is still being made.
    EXPECT_NE(failure([] {
                  GameServices::Current().Get<LoopStart>();
              }).find("making (anonymous namespace)::LoopStart"),
              std::string::npos);
    // Objects whose construction failed are not kept, including LoopMiddle, which was caught in
    // the middle of the loop.
    EXPECT_EQ(services.Find<SelfMade>(), nullptr);
    EXPECT_EQ(services.Find<LoopMiddle>(), nullptr);
    // Nothing is left marked as being made.
    HeldCommand& made = services.Get<HeldCommand>();
    EXPECT_EQ(services.Find<HeldCommand>(), &made);
    EXPECT_NE(failure([] { GameServices::Current().Get<SelfMade>(); }).find("SelfMade"), std::string::npos);
}

TEST_F(GameServicesTest, DroppingTheServicesSavesWhatThePlayerEarned) {
    // Declared before the runs, so the directory outlives both stores that use it.
    TempDir dir;
    {
        GameServices run;
        IPlayerPrefs::Open(dir.path());
        IPlayerPrefs::SetInt("COINS", 1234);
        // Only in the store's memory until a commit.
        EXPECT_TRUE(IPlayerPrefs::Store().HasPendingChanges());
    }
    // The first run's store is gone by now, so the value has to come from the directory.
    GameServices next;
    IPlayerPrefs::Open(dir.path());
    EXPECT_EQ(IPlayerPrefs::GetInt("COINS"), 1234);
}

} // namespace

namespace {

// A suite's shared set-up runs before any test's services are made: game state
// reached there is reached outside every run.
class OutsideEveryRunTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::LogCapture log;
        standIn = &GameServices::Current();
        standIn->Get<HeldCommand>();
        // Copied into statics because the capture ends with this function, while the checks run
        // later in the test body.
        errors = log.Count(engine::LogLevel::Error);
        told = log.Contains(
            "game state reached outside a run: no GameServices is live; a stand-in no run owns answers",
            engine::LogLevel::Error);
    }
    static inline GameServices* standIn = nullptr;
    static inline int errors = 0;
    static inline bool told = false;
};

} // namespace

TEST_F(OutsideEveryRunTest, IsALoggedMisuseAnsweredByAStandInNoRunSees) {
    EXPECT_TRUE(told);
    EXPECT_EQ(errors, 1);
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(&GameServices::Current(), standIn);
    EXPECT_EQ(GameServices::Current().Find<HeldCommand>(), nullptr);
}
