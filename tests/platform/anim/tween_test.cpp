/*
 * Drives tweens through a real application loop and checks the values they write, the frame in
 * which they end and how often their callbacks run. Most tests start a tween on a shared
 * transform, step time in fixed 0.1 s frames, then read the property back, so each expected number
 * follows from frames stepped over duration. Tweens and the time scale are global to the process,
 * which is why the fixture resets the scale and why some tests count the active tweens. Callbacks
 * and getter/setter lambdas capture test locals by reference, so those locals must outlive every
 * frame that can still reach them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/anim/Tween.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A component with the properties the UI tweens drive.
class Panel : public Copyable<Panel> {
  public:
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f; }
    glm::vec2 anchoredPosition() const { return pos_; }
    void SetAnchoredPosition(const glm::vec2& p) { pos_ = p; }

  private:
    // Colour and alpha are separate fields so that a test can tell which of the two a fade drives.
    Color color_ = Color::white();
    float alpha_ = 1;
    float fill_ = 0;
    glm::vec2 pos_{0};
};

class TweenTest : public ::testing::Test {
  protected:
    // The time scale is static and outlives the fixture's application; without the reset, a test
    // that freezes time would freeze the ones after it.
    void TearDown() override { Time::SetTimeScale(1); }
    // Frames of 0.1 s: frame k (1-based) runs at game time 0.1·k.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.Step(0.1f);
    }
    // Must stay above t: members are initialised in declaration order, and t's initialiser creates
    // a game object, which should find the application already constructed.
    Application app;
    Transform* t = GameObject::Create("t")->transform();
};

// Tolerance for values read part-way, where frame times and interpolation carry rounding. End
// values are mostly compared exactly, because a completed tween must land on its target and not
// merely near it.
constexpr float kEps = 1e-4f;

} // namespace

TEST_F(TweenTest, EasesGiveTheirValuesAtChosenTimes) {
    // Closed forms of the curves at the half-way time, from 0 to 1.
    const float s = 1.70158f;
    // With p = 0.5, quadratic out gives 1 - 0.5² = 0.75. Back-out uses u = p - 1 = -0.5, so u³ =
    // -0.125 and u² = 0.25, giving about 1.088; back-in is its mirror, about -0.088.
    const struct {
        Ease ease;
        float half;
    } cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::Unset, 0.75f}, // the default: quadratic out
        {Ease::OutQuad, 0.75f},
        {Ease::OutBack, 1 + (s + 1) * -0.125f + s * 0.25f},
        {Ease::InBack, 0.25f * ((s + 1) * 0.5f - s)},
        {Ease::InOutBack, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The previous case left x at 1, and a tween starts from the current value, so without
        // this reset the later cases would have no distance to cover.
        t->SetLocalPosition({0, 0, 0});
        bool done = false;
        Tween::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(c.ease).OnComplete([&] { done = true; });
        Frames(5);
        EXPECT_NEAR(t->localPosition().x, c.half, kEps);
        // Nine frames make 0.9 s of a 1 s tween, so the callback must still be waiting; the tenth
        // frame ends it.
        Frames(4);
        EXPECT_FALSE(done);
        Frames(1);
        EXPECT_TRUE(done);
        EXPECT_EQ(t->localPosition().x, 1.0f); // exactly the end value
    }
    // The overshooting curves do overshoot on the way.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    // At 0.8 the back-out curve gives about 1.046, as far above 1 as back-in lies below 0 at 0.2.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    t->SetLocalScale(glm::vec3(1));
    Tween tw = Tween::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(2);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    t->SetLocalScale(glm::vec3(2)); // changed while waiting: the tween starts from here
    Frames(3);                      // t = 0.5: starts
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_NEAR(t->localScale().x, 2.0f, kEps);
    Frames(5); // t = 1.0: half-way
    // The start value is read when the delay ends, so half-way is 2 + 0.5·(3 - 2) = 2.5. Had it
    // been read at creation, when the scale was 1, this would be 2.
    EXPECT_NEAR(t->localScale().y, 2.5f, kEps);
    Frames(5);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(t->localScale(), glm::vec3(3));
}

TEST_F(TweenTest, CompletionRunsOnceAndMayChainTheNextTween) {
    // The merge pop: up with back-out, then back to 1 with the default ease.
    int ups = 0, downs = 0;
    Tween::Scale(t, 1.5f, 0.2f).SetEase(Ease::OutBack).OnComplete([&] {
        ++ups;
        // Started from inside the completion of another tween on the same target. The inner lambda
        // runs long after the outer one has returned, which works because downs belongs to the
        // test body.
        Tween::Scale(t, 1.0f, 0.2f).OnComplete([&] { ++downs; });
    });
    Frames(2);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(t->localScale(), glm::vec3(1.5f));
    Frames(1);
    // The second tween is half-way through its 0.2 s here; quadratic out puts it near 1.5 -
    // 0.5·0.75 = 1.125. The strict bounds show it has begun but not finished.
    EXPECT_GT(t->localScale().x, 1.0f);
    EXPECT_LT(t->localScale().x, 1.5f);
    Frames(5);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(t->localScale(), glm::vec3(1));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationEndsInTheFirstFrame) {
    int done = 0;
    Tween::Move(t, {2, 3, 0}, 0.0f).OnComplete([&] { ++done; });
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t->position(), glm::vec3(2, 3, 0));
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    int done = 0;
    Tween a = Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(3);
    a.Kill();
    const float x = t->localPosition().x;
    // Ten more frames would take the tween well past its 1 s, so a callback or a further move
    // would show by now.
    Frames(10);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(t->localPosition().x, x);

    Tween b = Tween::LocalMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    Frames(1);
    // Completing by hand writes the end value and runs the callback inside the call; no frame is
    // stepped before the checks.
    b.Kill(true);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t->localPosition().x, 10.0f);
    b.Kill(true); // already ended: nothing more
    EXPECT_EQ(done, 1);

    // By target: every tween on it, and only those.
    Transform* other = GameObject::Create("o")->transform();
    Tween::Scale(t, 2.0f, 1.0f);
    Tween::LocalMove(t, {1, 1, 1}, 1.0f);
    Tween keep = Tween::Scale(other, 2.0f, 1.0f);
    // The return value counts the tweens stopped. The two earlier ones on t have already ended and
    // are not counted again.
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 1);
}

TEST_F(TweenTest, KillWithCompleteBeforeTheDelayEndsStillLandsOnTheEnd) {
    int done = 0;
    Tween tw = Tween::Scale(t, 0.5f, 1.0f).SetDelay(2.0f).OnComplete([&] { ++done; });
    Frames(1);
    // Only 0.1 s of the 2 s delay has passed, so the tween has not started; completing it must
    // still apply the end value and call back once.
    EXPECT_EQ(Tween::Kill(t, true), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t->localScale(), glm::vec3(0.5f));
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsTarget) {
    GameObject* go = GameObject::Create("doomed");
    int done = 0;
    Tween tw = Tween::Scale(go->transform(), 2.0f, 1.0f).OnComplete([&] { ++done; });
    Frames(2);
    Destroy(go);
    Frames(1); // destroyed at the end of this frame
    // Two seconds exceed the 1 s duration, so a tween that survived its target would have
    // completed and raised done.
    Frames(20);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    tw.Kill(true); // a handle to a tween of a dead target is harmless
    EXPECT_EQ(done, 0);

    // A getter/setter tween tied to an object ends with it as well.
    GameObject* holder = GameObject::Create("holder");
    float value = 0;
    // The lambdas name no object, so SetTarget is what ties this tween's life to holder.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(holder);
    DestroyImmediate(holder);
    Frames(20);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesUnlessTheTweenIgnoresIt) {
    Transform* free = GameObject::Create("free")->transform();
    Tween::LocalMove(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::LocalMove(free, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Frames(2);
    Time::SetTimeScale(0);
    Frames(5);
    // Two frames ran before the freeze, so t waits at 0.2 while the other tween goes on to 0.7.
    // Eight more frames then supply the 0.8 s that t still lacks.
    EXPECT_NEAR(t->localPosition().x, 0.2f, kEps);
    EXPECT_NEAR(free->localPosition().x, 0.7f, kEps);
    Time::SetTimeScale(1);
    Frames(8);
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, ShakeMovesWithinItsStrengthAndReturnsToRest) {
    // A fixed seed makes the shake repeatable; the lower bound on maxDev below depends on the
    // random sequence.
    Random::InitState(7);
    t->SetLocalScale(glm::vec3(1));
    bool done = false;
    Tween::ShakeScale(t, 0.5f, 0.2f, 10, 90, true).OnComplete([&] { done = true; });
    float maxDev = 0;
    for (int i = 0; i < 9; ++i) {
        app.Step(0.05f);
        // The largest distance over x and y together, kept to prove that the scale really moved;
        // the strength limit is checked for each axis separately.
        maxDev = std::max(maxDev, glm::length(glm::vec2(t->localScale()) - glm::vec2(1)));
        EXPECT_LE(std::abs(t->localScale().x - 1), 0.2f + kEps);
        EXPECT_LE(std::abs(t->localScale().y - 1), 0.2f + kEps);
    }
    EXPECT_GT(maxDev, 0.05f);
    app.Step(0.05f);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localScale(), glm::vec3(1));
}

TEST_F(TweenTest, PropertyTweensDriveComponentProperties) {
    auto* panel = GameObject::Create("panel")->AddComponent<Panel>();
    panel->SetColor(Color(1, 0, 0, 0));
    Tween::Color(panel, Color(0, 0, 1, 1), 1.0f).SetEase(Ease::Linear);
    Tween::Fade(panel, 0.0f, 1.0f).SetEase(Ease::Linear); // the panel's own alpha, not its colour's
    Tween::FillAmount(panel, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tween::AnchorPos(panel, {100, -50}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(panel->color().r, 0.5f, kEps);
    EXPECT_NEAR(panel->color().b, 0.5f, kEps);
    EXPECT_NEAR(panel->color().a, 0.5f, kEps);
    EXPECT_NEAR(panel->alpha(), 0.5f, kEps);
    EXPECT_NEAR(panel->fillAmount(), 0.5f, kEps);
    EXPECT_NEAR(panel->anchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(panel->anchoredPosition().y, -25.0f, 1e-3f);

    // Without an alpha of its own, a fade changes the colour's alpha only.
    auto* sprite = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    sprite->SetColor(Color(0.2f, 0.4f, 0.6f, 0.0f));
    Tween::Fade(sprite, 0.8f, 0.2f);
    Frames(2);
    EXPECT_EQ(sprite->color(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    // Only 0.7 s have passed, so the panel's four tweens are still running, and the count shows
    // that each has the component itself as its target.
    EXPECT_EQ(Tween::Kill(panel), 4);
}

TEST_F(TweenTest, GenericTweensOfVectorsAndColours) {
    glm::vec2 v2{0};
    Color c = Color::black();
    Tween::To([&] { return v2; }, [&](const glm::vec2& v) { v2 = v; }, glm::vec2(2, 4), 1.0f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](const Color& v) { c = v; }, Color::white(), 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(v2.x, 1.0f, kEps);
    EXPECT_NEAR(v2.y, 2.0f, kEps);
    EXPECT_NEAR(c.g, 0.5f, kEps);
    EXPECT_EQ(c.a, 1.0f);
}

// A new application starts without the tweens of the last one and drives its own.
TEST(TweenApplication, EachApplicationDrivesItsOwnTweens) {
    // Declared outside the inner block because the first tween's lambdas refer to it and it is
    // read again after that application has gone.
    float value = 0;
    {
        Application first;
        Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
        first.Step(0.1f);
        EXPECT_EQ(Tween::ActiveCount(), 1);
    }
    EXPECT_EQ(Tween::ActiveCount(), 0);
    Application second;
    const float before = value;
    second.Step(0.1f);
    // The first tween had almost all of its 10 s left, so any change here would mean it had
    // carried over into the second application.
    EXPECT_EQ(value, before);
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 0.2f);
    second.Step(0.1f);
    second.Step(0.1f);
    EXPECT_EQ(value, 5.0f);
}
