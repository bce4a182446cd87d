// The screen transition: the curtain wipe, the small fade and the single
// instance that survives scene loads.
#include <gtest/gtest.h>

#include "effects_fixture.h"

namespace effects_test {
namespace {

class TransferTest : public EffectsTest {
  protected:
    void LaunchWithTransition() {
        // The builder runs again when the scene is reloaded, so the list gains one entry per load.
        // Its references turn false once their object is destroyed, which is how the reload test
        // tells the survivor from the newcomer.
        Launch([this] { built.push_back(Transition()); });
        Frames(1);
        effect = TransferEffect::Instance();
        ASSERT_NE(effect, nullptr);
    }

    static bool Showing(const engine::Ref<engine::SkeletonAnimation>& half) {
        return half && half->gameObject()->activeSelf();
    }
    static std::string Playing(const engine::Ref<engine::SkeletonAnimation>& half) {
        const engine::TrackEntry* e = half->state()->GetCurrent(0);
        // A track with nothing on it reads as an empty name, so a comparison with "in" or "out"
        // fails without touching a null entry.
        return e ? e->animationName() : "";
    }

    std::vector<engine::Ref<TransferEffect>> built;
    TransferEffect* effect = nullptr;
};

TEST_F(TransferTest, WipeCoversTheScreenCallsOnloadOnceWhenTheLeftHalfClosesThenOpensAndHides) {
    LaunchWithTransition();
    EXPECT_FALSE(Showing(effect->sLeft));
    EXPECT_FALSE(Showing(effect->sRight));

    // The right half closes later than the left: only the left one calls back.
    effect->sRight->SetSkeletonData(Curtain({5.4f, 19.2f}, 5.4f, 0.6f));
    int loads = 0;
    effect->Run([&] { ++loads; });
    EXPECT_TRUE(Showing(effect->sLeft));
    EXPECT_TRUE(Showing(effect->sRight));
    EXPECT_EQ(Played("transfer"), 1);

    int frames = 0;
    // The cap of 120 frames ends the loop if the callback never comes, and the frame count check
    // below then fails.
    while (loads == 0 && frames < 120) {
        EXPECT_EQ(Playing(effect->sLeft), "in");
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 0.45f * 60.0f, 1.0f) << "Onload waits for the left half to close";
    EXPECT_EQ(Playing(effect->sLeft), "out");
    EXPECT_EQ(Playing(effect->sRight), "in");
    // 27 + 12 = 39 frames is just past the right half's 36, so it has turned to opening on its
    // own, without a second call to the callback.
    Frames(12);
    EXPECT_EQ(Playing(effect->sRight), "out");

    Frames(40);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(Showing(effect->sLeft));
    EXPECT_FALSE(Showing(effect->sRight));

    // A second wipe runs the same way with its own callback.
    int second = 0;
    effect->Run([&] { ++second; });
    Frames(90);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Showing(effect->sLeft));
    EXPECT_FALSE(Showing(effect->sRight));
}

TEST_F(TransferTest, SmallFadeCallsOnloadAtOneSecondWhenOpaqueAndOnCompleteAtTwoAndAHalf) {
    LaunchWithTransition();
    engine::ui::Image* image = effect->miniTransfer.get();
    // Minus one stands for "not called yet"; the check during the hold relies on it.
    double loadedAt = -1, completedAt = -1;
    float alphaAtLoad = -1;
    const double start = engine::Time::time();
    effect->RunMini(
        [&] {
            loadedAt = engine::Time::time() - start;
            alphaAtLoad = image->color().a;
        },
        [&] { completedAt = engine::Time::time() - start; });
    EXPECT_TRUE(image->gameObject()->activeSelf());
    EXPECT_EQ(Played("transfer"), 1);
    // 70 frames are about 1.17 s, just past the load callback at one second.
    Frames(70);
    EXPECT_NEAR(loadedAt, 1.0, kFrame * 1.5);
    EXPECT_FLOAT_EQ(alphaAtLoad, 1.0f);
    // 85 frames are about 1.42 s, still inside the hold that runs from 1.0 to 1.5 s.
    Frames(15);
    EXPECT_FLOAT_EQ(image->color().a, 1.0f) << "held for half a second";
    EXPECT_LT(completedAt, 0.0);
    // 160 frames are about 2.67 s, past the end at 2.5 s. The picture must then be both
    // transparent and inactive.
    Frames(75);
    EXPECT_NEAR(completedAt, 2.5, kFrame * 1.5);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
}

TEST_F(TransferTest, ASecondTransitionInAReloadedSceneDestroysItselfAndTheFirstKeepsWorking) {
    LaunchWithTransition();
    EXPECT_EQ(SoundController::Instance()->music->clip(), SoundManager::Instance()->backgroundMusicNormal)
        << "the instance starts the normal music";
    // The music is silenced first, so that a start by the second transition would show up in the
    // isPlaying check.
    SoundController::Instance()->music->Stop();

    engine::Scene::Active().Reload();
    Frames(2);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_TRUE(built[0]);
    EXPECT_FALSE(built[1]) << "the newcomer destroyed its own object";
    EXPECT_EQ(TransferEffect::Instance(), built[0].get());
    EXPECT_FALSE(SoundController::Instance()->music->isPlaying()) << "only the instance starts the music";

    int loads = 0;
    // The pointer was taken before the reload and is still good, because the first object outlived
    // the scene.
    effect->Run([&] { ++loads; });
    Frames(60);
    EXPECT_EQ(loads, 1);
}

// A transition missing its pictures must not leave its callers waiting for
// ever (the theme switch and the new area's popup run from the callbacks).
TEST_F(EffectsTest, TransitionWithoutItsPartsStillRunsItsCallbacks) {
    TransferEffect* bare = nullptr;
    Launch([&] { bare = engine::GameObject::Create("TransferEffect")->AddComponent<TransferEffect>(); });
    Frames(1);
    int loads = 0, completes = 0;
    bare->Run([&] { ++loads; });
    // No frame has run since the call, so the callback came from inside Run itself. RunMini is
    // held to the same for both of its callbacks.
    EXPECT_EQ(loads, 1);
    bare->RunMini([&] { ++loads; }, [&] { ++completes; });
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(completes, 1);
    // Three seconds outlast the full 2.5 s fade, so a late second call from a routine left running
    // would be counted.
    Frames(180);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(completes, 1);
}

} // namespace
} // namespace effects_test
