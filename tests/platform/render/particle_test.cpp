/*
 * Drives particle systems by hand and checks their counts, positions and play state. A fixture
 * copies each system from a template whose seed, lifetime, speed and zero emission rate are
 * already set, so a test changes just the settings it is about and then calls Emit, Stop or
 * Simulate. The application is never stepped here, so particle time moves only through Simulate.
 * The collision query and hit listeners are static, which is why the test that installs them also
 * removes them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
  protected:
    // Pass false when bursts or duration must be set first: the copy then stays inactive, and
    // playback starts when the test activates it.
    ParticleSystem* Make(bool active = true) {
        GameObject* go = GameObject::CreateTemplate("effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->SetRandomSeed(7);
        ps->main().startLifetime = 1.0f;
        ps->main().startSpeed = 2.0f;
        ps->emission().rateOverTime = 0.0f;
        GameObject* copy = Instantiate(go);
        copy->SetActive(active);
        return copy->GetComponent<ParticleSystem>();
    }
    static void Run(ParticleSystem* ps, float seconds, float dt = 1.0f / 60.0f) {
        // The small margin stops a float sum that lands just under the target from adding a step:
        // 0.5 s at 1/60 takes 30 steps, not 31.
        for (float t = 0; t < seconds - 1e-6f; t += dt)
            ps->Simulate(dt);
    }
    Application app_;
};

} // namespace

TEST_F(ParticleTest, BurstsRateAndLifetime) {
    ParticleSystem* ps = Make(false);
    // The second burst emits 5 particles in each of 2 cycles 0.25 s apart, so at 0.5 s and 0.75 s.
    ps->emission().bursts = {{0.0f, 30.0f}, {0.5f, Range(5.0f), 2, 0.25f}};
    ps->emission().rateOverTime = 10.0f;
    ps->main().duration = 2.0f;
    ps->main().loop = false;
    ps->gameObject()->SetActive(true); // plays on awake
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 30); // the burst at 0 fires on the first step
    Run(ps, 0.5f);
    // 30 + 5 at 0.5 s, ~5 from the rate; none has lived a second yet
    EXPECT_NEAR(ps->particleCount(), 40, 1);
    // Brings the time to about 1.017 s. The 10 in the sum is one second of the rate, the share
    // still within its 1 s lifetime.
    Run(ps, 0.5f);
    // the first burst has died; the second cycle of the second burst came at 0.75 s
    EXPECT_NEAR(ps->particleCount(), 5 + 5 + 10, 1);
    Run(ps, 1.0f);
    EXPECT_FALSE(ps->isEmitting()); // past its duration
    // Now about 3.1 s: the last particle was emitted before 2 s and lived 1 s. The system ends up
    // stopped without any call to Stop.
    Run(ps, 1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutUnlessCleared) {
    ParticleSystem* ps = Make();
    ps->emission().rateOverTime = 100.0f;
    Run(ps, 0.3f);
    const int n = ps->particleCount();
    EXPECT_GT(n, 20);
    ps->Stop();
    // Playing turns false at once although particles remain; IsAlive is the query that still sees
    // them.
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), n); // none emitted, none old enough to die
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true); // plays again when it comes back
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, OrbitalVelocityCirclesTheOffsetCentreAndRadialPullsIn) {
    ParticleSystem* ps = Make();
    ps->main().startSpeed = 0.0f;
    ps->main().startLifetime = 10.0f;
    ps->shape().shapeType = ParticleSystem::ShapeType::Point;
    auto& vel = ps->velocityOverLifetime();
    vel.enabled = true;
    vel.orbitalOffset = {3, 4, 0}; // a target 5 units away
    vel.orbital = {0, 0, 2.0f};
    ps->Emit(1);
    Run(ps, 1.0f);
    const glm::vec3 centre(3, 4, 0);
    const glm::vec3 p = ps->particles()[0].position;
    EXPECT_NEAR(glm::length(p - centre), 5.0f, 1e-3);
    // The distance check above would also pass for a particle that never left the origin, so
    // movement needs its own check.
    EXPECT_GT(glm::length(p), 1.0f); // it has moved round

    // The settings are changed through the live reference and affect the particle already in
    // flight. At 2 units/s the 5 units take 2.5 s, and the 10 s lifetime outlasts the 6 s
    // simulated, so particle 0 still exists.
    vel.radial = -2.0f;
    Run(ps, 5.0f);
    EXPECT_LT(glm::length(ps->particles()[0].position - centre), 0.05f); // reached the target, not past it
}

TEST_F(ParticleTest, ParticleReachingAColliderIsReportedAndDies) {
    ParticleSystem* ps = Make();
    ps->shape().shapeType = ParticleSystem::ShapeType::Point; // straight up at 2 units/s
    ps->collision().enabled = true;
    GameObject* wall = GameObject::Create("coin counter");
    // Called with the start and end of a particle's move; it reports a hit only for the move that
    // crosses y = 1 upwards.
    ParticleSystem::SetCollisionQuery(
        [&](const glm::vec3& from, const glm::vec3& to, uint32_t, ParticleHit& hit) {
            if (from.y < 1.0f && to.y >= 1.0f) {
                hit.other = wall;
                hit.point = to;
                return true;
            }
            return false;
        });
    int own = 0, global = 0;
    ps->onParticleCollision = [&](const ParticleHit& h) {
        ++own;
        EXPECT_EQ(h.other, wall);
    };
    const auto id = ParticleSystem::AddHitListener([&](ParticleSystem& s, const ParticleHit&) {
        ++global;
        EXPECT_EQ(&s, ps);
    });
    ps->Emit(3);
    Run(ps, 0.4f);
    EXPECT_EQ(own, 0);
    Run(ps, 0.2f); // crosses y = 1 at 0.5 s
    EXPECT_EQ(own, 3);
    EXPECT_EQ(global, 3);
    EXPECT_EQ(ps->particleCount(), 0);
    // Both hooks capture locals of this test by reference, so they must be gone before it returns.
    ParticleSystem::RemoveHitListener(id);
    ParticleSystem::SetCollisionQuery(nullptr);
}

TEST_F(ParticleTest, CapsAtMaxParticlesAndRepeatsWithAFixedSeed) {
    ParticleSystem* a = Make();
    a->main().maxParticles = 12;
    a->shape().shapeType = ParticleSystem::ShapeType::Circle;
    a->Emit(50);
    EXPECT_EQ(a->particleCount(), 12);
    // Has the same seed as the first system, so its 12 particles must match exactly; the emissions
    // cut off by the cap must not disturb those kept.
    ParticleSystem* b = Make();
    b->shape().shapeType = ParticleSystem::ShapeType::Circle;
    b->Emit(12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
}

TEST_F(ParticleTest, LifetimeCurvesEvaluateBetweenKeys) {
    // Between keys the value is linear: 0.25 is halfway from 0 to 2 and gives 1. Outside the keys
    // the end values hold, and a curve without keys gives 1, not 0.
    const Curve c{{{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}}};
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 1.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.3f), 1.0f);
    const Gradient g{{{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 0)}}};
    EXPECT_EQ(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));
}
