/*
 * Pins down the event dispatcher's contract: who counts as the same listener, which keys share a
 * table, how payloads arrive, and what happens when listeners throw or change the table during a
 * raise. Listeners write to a journal in the order they are called, and the tests compare that
 * journal with the expected sequence. The dispatcher is a single shared instance, so the fixture
 * drops the keys it lists after each test. Keys come as integers, strings or payload classes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/SecuredDouble.h"
#include "platform/core/Log.h"

namespace {

using Halvane::Common::ListenerId;

// Records the calls it receives into a shared journal.
struct Listener {
    explicit Listener(std::vector<std::string>* journal, std::string name) : journal(journal), name(name) {}
    void OnEvent() { journal->push_back(name); }
    // Notes the payload next to the name, so 7 sent to listener a becomes a:7 and a raise without
    // payload becomes a:none.
    void OnPayload(const std::any& p) {
        journal->push_back(name + ":" + (p.has_value() ? Halvane::Common::DescribePayload(p) : "none"));
    }
    std::vector<std::string>* journal;
    std::string name;
};

class EventBusTest : public ::testing::Test {
  protected:
    // Registrations point at listeners local to a test body and at this fixture's journal. Left in
    // the shared dispatcher, they would be called after those objects are gone.
    void TearDown() override {
        for (EventKey k :
             {EventKey::DO_MERGE, EventKey::OnCoinChanged, EventKey::LEVEL_CHANGED, EventKey::NEW_PET})
            bus().RemoveListener(k);
        // String keys have a table of their own, so removing the integer key 15 above does not
        // cover this one.
        bus().RemoveListener(std::string("15"));
    }
    static EventDispatcher& bus() { return EventDispatcher::Instance(); }
    std::vector<std::string> journal;
};

TEST_F(EventBusTest, SameTargetAndMethodIsOneListener) {
    Listener a(&journal, "a"), b(&journal, "b");
    bus().AddListener(EventKey::DO_MERGE, &a, &Listener::OnEvent);
    bus().AddListener(EventKey::DO_MERGE, &b, &Listener::OnEvent);
    bus().AddListener(EventKey::DO_MERGE, &a, &Listener::OnEvent);   // again: keeps its first place
    bus().AddListener(EventKey::DO_MERGE, &a, &Listener::OnPayload); // another method: another listener
    // The first two callbacks take no payload and ignore the 7; only the payload method reports
    // it.
    bus().Dispatch(EventKey::DO_MERGE, 7);
    EXPECT_THAT(journal, ::testing::ElementsAre("a", "b", "a:7"));

    journal.clear();
    bus().RemoveListener(EventKey::DO_MERGE, &a, &Listener::OnEvent);
    bus().Dispatch(EventKey::DO_MERGE);
    EXPECT_THAT(journal, ::testing::ElementsAre("b", "a:none"));
}

TEST_F(EventBusTest, IdentityIsTheObjectWhateverPointerItIsSeenThrough) {
    struct Other {
        virtual ~Other() = default;
        int pad = 0;
    };
    // With Other as the first base, the Listener part normally lies at a different address from
    // the whole object. Comparing raw pointers of the two types would then miss the match.
    struct Derived : Other, Listener {
        using Listener::Listener;
    };
    Derived d(&journal, "d");
    Listener* asBase = &d;
    bus().AddListener(EventKey::DO_MERGE, &d, &Listener::OnEvent);
    bus().RemoveListener(EventKey::DO_MERGE, asBase, &Listener::OnEvent);
    bus().Dispatch(EventKey::DO_MERGE);
    EXPECT_TRUE(journal.empty());
}

// An EventKey and its integer value are one key, here DO_MERGE and 15, while the text 15 is a
// separate key. Listeners may therefore be added in one integer form and raised or removed in the
// other.
TEST_F(EventBusTest, KeySpaces) {
    Listener a(&journal, "int"), b(&journal, "text");
    bus().AddListener(15, &a, &Listener::OnPayload);
    bus().AddListener(std::string("15"), &b, &Listener::OnPayload);
    bus().Dispatch(EventKey::DO_MERGE, std::string("x"));
    bus().Dispatch(std::string("15"), true);
    EXPECT_THAT(journal, ::testing::ElementsAre("int:x", "text:true"));
    bus().RemoveListener(EventKey::DO_MERGE, &a,
                         &Listener::OnPayload); // int form added, EventKey form removed
    journal.clear();
    bus().Dispatch(15);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventBusTest, PayloadTravelsAsACopy) {
    SecuredDouble coins = 250.0;
    double seen = 0;
    // The cast must name the exact type that was sent. std::any does not convert between types, so
    // a sender changing its payload type breaks its listeners at run time.
    bus().AddListener(EventKey::OnCoinChanged, ListenerId::Tagged(this, 1),
                      [&](const std::any& p) { seen = std::any_cast<SecuredDouble>(p).Value(); });
    bus().Dispatch(EventKey::OnCoinChanged, coins);
    EXPECT_EQ(seen, 250.0);
    // A listener casting to the wrong type fails in its own cast, and the raise with it.
    bus().AddListener(EventKey::OnCoinChanged, ListenerId::Tagged(this, 2),
                      [&](const std::any& p) { (void)std::any_cast<int>(p); });
    EXPECT_THROW(bus().Dispatch(EventKey::OnCoinChanged, coins), std::bad_any_cast);
}

TEST_F(EventBusTest, RemovingAKeyAndTheNoDispatchDiagnostic) {
    engine::LogCapture log;
    Listener a(&journal, "a");
    bus().AddListener(EventKey::NEW_PET, &a, &Listener::OnEvent);
    bus().RemoveListener(EventKey::NEW_PET, &a, &Listener::OnEvent);
    // The third argument turns the diagnostic on. Removing the last listener one by one leaves an
    // empty table behind, which still counts as a known key.
    bus().Dispatch(27, {}, true); // emptied table: silent
    EXPECT_TRUE(log.Entries().empty());

    bus().AddListener(EventKey::NEW_PET, &a, &Listener::OnEvent);
    bus().RemoveListener(EventKey::NEW_PET); // whole table dropped
    bus().Dispatch(EventKey::NEW_PET);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.Entries().empty()); // the EventKey form has diagnostics off
    // Now the key itself is gone, so the same integer is reported, along with its payload. An
    // empty payload leaves the action text blank, as the string form shows.
    bus().Dispatch(27, 5, true);
    bus().Dispatch(std::string("never"), {}, true);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "[EventDispatcherInt] No dispatch to send: (key:27, action:5)");
    EXPECT_EQ(log.Entries()[1].message, "[EventDispatcherString] No dispatch to send: (key:never, action:)");
    // Removing what was never there is harmless.
    bus().RemoveListener(EventKey::NEW_PET, &a, &Listener::OnEvent);
    bus().RemoveListener(9999);
}

TEST_F(EventBusTest, AThrowingListenerEndsOnlyThatRaise) {
    Listener a(&journal, "a"), c(&journal, "c");
    bool fail = true;
    bus().AddListener(EventKey::LEVEL_CHANGED, &a, &Listener::OnEvent);
    bus().AddListener(EventKey::LEVEL_CHANGED, ListenerId::Tagged(this, 0), [&] {
        if (fail) throw std::runtime_error("listener failed");
    });
    bus().AddListener(EventKey::LEVEL_CHANGED, &c, &Listener::OnEvent);
    // The exception leaves through Dispatch, so c is not reached in this raise. The registrations
    // survive, and the next raise runs through to c.
    EXPECT_THROW(bus().Dispatch(EventKey::LEVEL_CHANGED), std::runtime_error);
    EXPECT_THAT(journal, ::testing::ElementsAre("a"));
    fail = false;
    journal.clear();
    bus().Dispatch(EventKey::LEVEL_CHANGED);
    EXPECT_THAT(journal, ::testing::ElementsAre("a", "c"));
}

// Listeners that change the key's own table while it is being raised. Run
// under the address sanitizer, a freed or moved callback shows up here.
TEST_F(EventBusTest, ChangingListenersDuringARaiseIsSafe) {
    Listener a(&journal, "a"), b(&journal, "b"), late(&journal, "late");
    int selfCalls = 0;
    const ListenerId self = ListenerId::Tagged(this, 10);
    const ListenerId reregister = ListenerId::Tagged(this, 11);
    bus().AddListener(EventKey::DO_MERGE, self, [&] {
        ++selfCalls;
        journal.push_back("self");
        bus().RemoveListener(EventKey::DO_MERGE, self);                   // itself, while running
        bus().RemoveListener(EventKey::DO_MERGE, &b, &Listener::OnEvent); // one not yet called
        bus().AddListener(EventKey::DO_MERGE, &late, &Listener::OnEvent); // a new one
        for (int i = 0; i < 64; ++i)                                      // force the table to grow
            bus().AddListener(EventKey::DO_MERGE, ListenerId::Tagged(&journal, 100 + i), [] {});
    });
    bus().AddListener(EventKey::DO_MERGE, reregister, [&] {
        journal.push_back("re");
        // Registering itself again replaces the running callback.
        bus().AddListener(EventKey::DO_MERGE, reregister, [&] { journal.push_back("re2"); });
    });
    bus().AddListener(EventKey::DO_MERGE, &a, &Listener::OnEvent);
    bus().AddListener(EventKey::DO_MERGE, &b, &Listener::OnEvent);

    bus().Dispatch(EventKey::DO_MERGE);
    // Changes take effect at different times: b, removed before its turn, is skipped at once,
    // while late and the replacement callback wait for the next raise.
    EXPECT_THAT(journal, ::testing::ElementsAre("self", "re", "a"));
    journal.clear();
    bus().Dispatch(EventKey::DO_MERGE);
    // The replacement keeps the place of the callback it replaced, ahead of a, and late comes
    // after.
    EXPECT_THAT(journal, ::testing::ElementsAre("re2", "a", "late"));
    EXPECT_EQ(selfCalls, 1);
    // The three are the re-registered callback, a and late; the 64 are the empty fillers added
    // during the first raise.
    EXPECT_EQ(Halvane::Common::IntEventObserver::Instance().ListenerCount(15), 3u + 64u);
}

TEST_F(EventBusTest, DroppingTheKeyOrRaisingItAgainFromInsideARaise) {
    Listener a(&journal, "a"), b(&journal, "b");
    int depth = 0;
    bus().AddListener(EventKey::NEW_PET, ListenerId::Tagged(this, 1), [&] {
        journal.push_back("outer" + std::to_string(depth));
        if (depth++ == 0)
            bus().Dispatch(EventKey::NEW_PET); // nested raise of the same key
        else
            bus().RemoveListener(EventKey::NEW_PET); // drops the table under both raises
    });
    bus().AddListener(EventKey::NEW_PET, &a, &Listener::OnEvent);
    bus().Dispatch(EventKey::NEW_PET);
    // The outer raise calls the first listener at depth 0, which raises again; at depth 1 it drops
    // the key. Neither raise goes on to a, although both still had it ahead of them.
    EXPECT_THAT(journal, ::testing::ElementsAre("outer0", "outer1"));
    EXPECT_FALSE(Halvane::Common::IntEventObserver::Instance().HasKey(27));

    // Dropped and registered again within one raise: the new registration stands.
    journal.clear();
    bus().AddListener(EventKey::NEW_PET, ListenerId::Tagged(this, 2), [&] {
        bus().RemoveListener(EventKey::NEW_PET);
        bus().AddListener(EventKey::NEW_PET, &b, &Listener::OnEvent);
    });
    // The first raise only swaps the registrations, and b is not called until the second, so the
    // journal holds b once.
    bus().Dispatch(EventKey::NEW_PET);
    bus().Dispatch(EventKey::NEW_PET);
    EXPECT_THAT(journal, ::testing::ElementsAre("b"));
}

struct ScoreParams : Halvane::Common::EventParams {
    int score = 0;
};

TEST_F(EventBusTest, TypedEventsUseThePayloadClassAsKey) {
    struct Board {
        // A raise by type alone carries no object and arrives as a null pointer, recorded here as
        // -1.
        void OnScore(const ScoreParams* p) { scores.push_back(p ? p->score : -1); }
        void OnAny() { ++plain; }
        std::vector<int> scores;
        int plain = 0;
    } board;
    bus().AddListener<ScoreParams>(&board, &Board::OnScore);
    bus().AddListener<ScoreParams>(&board, &Board::OnAny);
    ScoreParams p;
    p.score = 42;
    bus().Dispatch(p);
    bus().Dispatch<ScoreParams>();
    EXPECT_THAT(board.scores, ::testing::ElementsAre(42, -1));
    EXPECT_EQ(board.plain, 2);
    bus().RemoveListener<ScoreParams>(&board, &Board::OnScore);
    bus().Dispatch(p);
    EXPECT_EQ(board.scores.size(), 2u);
    // Without a target this drops the remaining listeners of the class, so the last raise leaves
    // the plain count at 3.
    bus().RemoveListener<ScoreParams>();
    bus().Dispatch(p);
    EXPECT_EQ(board.plain, 3);
}

TEST(EventDispatcherSingletonTest, OneInstanceInitialisedOnce) {
    EventDispatcher& a = EventDispatcher::Instance();
    EXPECT_EQ(&a, &EventDispatcher::Instance());
    EXPECT_TRUE(a.initialized());
    EXPECT_STREQ(EventKeyName(EventKey::NEW_AREA), "NEW_AREA");
    EXPECT_EQ(static_cast<int>(EventKey::NEW_AREA), 34);
    EXPECT_STREQ(EventKeyName(EventKey::COINS_EARNED_AWAY), "COINS_EARNED_AWAY");
}

} // namespace
