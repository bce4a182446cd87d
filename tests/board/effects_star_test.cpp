// Star steering toward a world point or an interface element, the hit sound
// of the arrivals, and the curtain figure covering its half on any screen.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "board/effects/EffectController.h"
#include "board/effects/EffectSpace.h"
#include "board/effects/StarCollision.h"
#include "effects_fixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

namespace effects_test {
namespace {

// A badge on the HUD: an element of a root canvas at (900, 1800) on the reference screen.
engine::Transform* HudBadge() {
    engine::GameObject* canvas = RootCanvas("Canvas");
    auto* badge = engine::GameObject::CreateWith<engine::ui::RectTransform>("LevelView", canvas->transform());
    auto* rt = badge->GetComponent<engine::ui::RectTransform>();
    // Both anchors sit on the canvas's lower left corner, so the anchored position below is
    // counted from there. On the reference screen it therefore equals a pixel position.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({160, 160});
    rt->SetAnchoredPosition({900, 1800});
    return rt;
}

// Stars that spiral inward onto their orbit centre, with a goal collider;
// `count` stars at each of the burst times.
EffectController* Stars(const glm::vec3& at, int count, std::initializer_list<float> times = {0.0f}) {
    auto* go = engine::GameObject::Create("Stars");
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main().loop = false;
    // With no start speed the stars move by the velocity module alone. Its negative radial value
    // pulls them toward the orbit centre.
    ps->main().startSpeed = 0.0f;
    // Three seconds outlast the 90 frames (1.5 s) the test runs, so a star that is gone by then
    // was removed by its arrival and did not die of age.
    ps->main().startLifetime = 3.0f;
    ps->emission().rateOverTime = 0.0f;
    for (float t : times)
        ps->emission().bursts.push_back({t, static_cast<float>(count)});
    ps->shape().shapeType = engine::ParticleSystem::ShapeType::Point;
    ps->velocityOverLifetime().enabled = true;
    ps->velocityOverLifetime().orbital = {0, 0, 2.0f};
    ps->velocityOverLifetime().radial = -20.0f;
    ps->collision().enabled = true;
    // The mask and the goal's layer must agree. With another layer on the goal the stars would
    // pass through it and live on to the end of their lifetime.
    ps->collision().collidesWith = engine::LayerMask::Of({EffectSpace::GoalLayer});
    auto* goal = engine::GameObject::Create("Goal", go->transform());
    goal->SetLayer(EffectSpace::GoalLayer);
    goal->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 2});
    auto* controller = go->AddComponent<EffectController>();
    controller->particleSystem = ps;
    controller->goal = goal->transform();
    return controller;
}

// Two bursts start from the same point, one aimed at a canvas element and the other at a plain
// world transform. Both must end up with a world target, an orbit centre and a goal at the right
// place.
TEST_F(EffectsTest, StarsHeadForWhereTheTargetShowsAndArrivalsAreHeardOncePerFrame) {
    const glm::vec3 from{1.0f, -3.0f, 0.0f};
    engine::Transform* badge = nullptr;
    engine::Transform* marker = nullptr;
    EffectController* toBadge = nullptr;
    EffectController* toMarker = nullptr;
    Launch([&] {
        badge = HudBadge();
        marker = engine::GameObject::Create("Marker")->transform();
        marker->SetPosition({-2.0f, 5.0f, 0.0f});
        // Four stars arriving one after another, then three together.
        toBadge = Stars(from, 1, {0.0f, 0.1f, 0.2f, 0.3f});
        auto* together = toBadge->particleSystem.get();
        // These three stars leave together and so land in one frame. The badge's burst has seven
        // stars in all but only five moments of arrival.
        together->emission().bursts.push_back({0.4f, 3.0f});
        toBadge->goal->gameObject()->AddComponent<StarCollision>()->sound = SoundManager::Instance()->collect;
        toMarker = Stars(from, 3); // its goal has no StarCollision: its arrivals are silent
    });
    Frames(1); // the canvas is laid out; the bursts have not moved yet

    toBadge->Set(badge);
    toMarker->Set(marker);
    // The reference screen shows 10.8 x 19.2 units: (900, 1800) px is (3.6, 8.4).
    const glm::vec3 onScreen = camera->ScreenToWorldPoint({900, 1800, 10});
    EXPECT_NEAR(glm::distance(onScreen, glm::vec3(3.6f, 8.4f, 0.0f)), 0.0f, 1e-3f);
    struct Case {
        EffectController* controller;
        glm::vec3 target;
    };
    for (const Case& c : {Case{toBadge, onScreen}, Case{toMarker, marker->position()}}) {
        EXPECT_NEAR(glm::distance(c.controller->Target(), c.target), 0.0f, 1e-3f);
        const glm::vec3 orbit = c.controller->particleSystem->velocityOverLifetime().orbitalOffset;
        // The orbit centre is an offset from the emitter, not a world position. For the badge it
        // is 3.6 - 1 = 2.6 across and 8.4 + 3 = 11.4 up, for the marker -3 and 8.
        EXPECT_NEAR(orbit.x, c.target.x - from.x, 1e-3f);
        EXPECT_NEAR(orbit.y, c.target.y - from.y, 1e-3f);
        EXPECT_NEAR(c.controller->goal->position().x, c.target.x, 1e-3f);
        EXPECT_NEAR(c.controller->goal->position().y, c.target.y, 1e-3f);
    }

    Frames(90);
    EXPECT_EQ(toBadge->particleSystem->particleCount(), 0) << "every star reached the badge";
    EXPECT_EQ(toMarker->particleSystem->particleCount(), 0);
    // Four single arrivals and one triple make five sounds. A sound per star would give seven, and
    // a sound from the marker's burst would also raise the count.
    EXPECT_EQ(Played("collect"), 5) << "one sound per frame with arrivals";
}

TEST_F(EffectsTest, CurtainHalfCoversItsSideOnEveryScreenShapeAndLeavesItEntirely) {
    struct Screen {
        int w, h;
    };
    // The shapes are the 9:16 reference, a taller phone, a 3:4 tablet and a smaller 9:16 screen,
    // so both a change of ratio and a change of size are covered.
    for (const Screen s : {Screen{1080, 1920}, Screen{1080, 2340}, Screen{1536, 2048}, Screen{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // The size is set before the launch, so the canvas and the half are built for this screen.
        engine::Screen::SetSize(s.w, s.h);
        engine::SkeletonAnimation* half = nullptr;
        Launch([&] { half = Half(RootCanvas("Transition")->transform(), true); });
        half->gameObject()->SetActive(true);
        auto* graphic = half->GetComponent<SkeletonGraphic>();
        const engine::Rect rect = graphic->rectTransform()->rect();
        auto bounds = [&] {
            // The bounds start inside out. An empty mesh leaves them so, which fails the closed
            // checks below but passes the open one, where nothing drawn is a good result.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const engine::Vertex& v : graphic->mesh().vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            return std::pair(lo, hi);
        };

        half->SetAnimation(0, "in", false);
        // Half a second of frames lets the clip play before the mesh is measured. The same wait
        // follows the opening clip.
        Frames(30);
        auto [lo, hi] = bounds();
        // Vertices and rect are compared in the graphic's own space, with half a unit of slack at
        // the edges. Reaching past an edge is fine, a gap is not.
        EXPECT_LE(lo.x, rect.xMin() + 0.5f);
        EXPECT_GE(hi.x, rect.xMax() - 0.5f) << "closed: it reaches the middle of the screen";
        EXPECT_LE(lo.y, rect.yMin() + 0.5f);
        EXPECT_GE(hi.y, rect.yMax() - 0.5f);

        half->SetAnimation(0, "out", false);
        Frames(30);
        std::tie(lo, hi) = bounds();
        // This half leaves to the left: even its rightmost vertex must be at or beyond the rect's
        // left edge.
        EXPECT_LE(hi.x, rect.xMin() + 0.5f) << "open: nothing of it is left on screen";
    }
}

} // namespace
} // namespace effects_test
