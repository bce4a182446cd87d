// Reward effects draw over the interface until a popup covers them; they play
// on underneath, so their arrivals still come.
#include <gtest/gtest.h>

#include <climits>

#include "board/effects/CoveredByPopups.h"
#include "board/effects/EffectController.h"
#include "board/effects/EffectSpace.h"
#include "board/effects/StarCollision.h"
#include "effects_fixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/MonoFrame.h"
#include "ui/StackUI.h"

namespace effects_test {
namespace {

// Two separate types because Show picks the popup by its type; neither adds anything to MonoFrame.
struct LevelUpLike : engine::Copyable<LevelUpLike, MonoFrame> {};
struct NewPresidentLike : engine::Copyable<NewPresidentLike, MonoFrame> {};

// Builds the least a popup needs, a fade image and a panel, and wires both fields by hand. The
// name is doubled in the resource path, as in "LevelUpLike/LevelUpLike".
template <class T> void RegisterFrame(const std::string& name) {
    engine::GameObject* root = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>(name);
    auto* fade = engine::GameObject::CreateWith<engine::ui::RectTransform>("Fade", root->transform());
    auto* panel = engine::GameObject::CreateWith<engine::ui::RectTransform>("Panel", root->transform());
    T* frame = root->AddComponent<T>();
    frame->fadeC = fade->AddComponent<engine::ui::Image>();
    frame->mainC = panel->transform();
    engine::Resources::RegisterTemplate(name + "/" + name, root);
}

// Stars over the interface that spiral onto a goal 3 units up, with a glow
// child; inactive until the test starts it.
struct Effect {
    engine::GameObject* root = nullptr;
    engine::ParticleSystem* stars = nullptr;
    engine::SpriteRenderer* glow = nullptr;
    CoveredByPopups* cover = nullptr;
};
Effect MakeEffect(CoveredByPopups::Cover coveredBy) {
    Effect e;
    e.root = engine::GameObject::Create("Stars");
    // The object is inactive while it is put together, so the components have all their fields by
    // the time a test switches it on.
    e.root->SetActive(false);
    e.stars = e.root->AddComponent<engine::ParticleSystem>();
    e.stars->SetSortingOrder(EffectSpace::OverInterface);
    e.stars->main().loop = false;
    e.stars->main().startSpeed = 0.0f;
    // Three seconds is longer than the test waits for the arrivals, so stars that vanish earlier
    // did so by hitting the goal and not by age.
    e.stars->main().startLifetime = 3.0f;
    e.stars->emission().rateOverTime = 0.0f;
    // A single burst of four at time 0, with no steady rate and no loop, means no new stars can
    // appear once these have gone.
    e.stars->emission().bursts.push_back({0.0f, 4.0f});
    e.stars->shape().shapeType = engine::ParticleSystem::ShapeType::Point;
    e.stars->velocityOverLifetime().enabled = true;
    e.stars->velocityOverLifetime().orbital = {0, 0, 2.0f};
    e.stars->velocityOverLifetime().radial = -4.0f;
    e.stars->collision().enabled = true;
    // Stars collide with the goal's layer alone. The goal must be put on that layer below, or they
    // would pass through it.
    e.stars->collision().collidesWith = engine::LayerMask::Of({EffectSpace::GoalLayer});
    auto* goal = engine::GameObject::Create("Goal", e.root->transform());
    goal->SetLayer(EffectSpace::GoalLayer);
    goal->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 2});
    // The sound comes from the SoundManager asset, so the fixture must have registered it before
    // this function is called.
    goal->AddComponent<StarCollision>()->sound = SoundManager::Instance()->collect;
    auto* controller = e.root->AddComponent<EffectController>();
    controller->particleSystem = e.stars;
    controller->goal = goal->transform();
    auto* glowGo = engine::GameObject::Create("Glow", e.root->transform());
    e.glow = glowGo->AddComponent<engine::SpriteRenderer>();
    e.glow->SetSprite(Picture());
    e.glow->SetSortingOrder(EffectSpace::OverInterface);
    e.cover = e.root->AddComponent<CoveredByPopups>();
    e.cover->coveredBy = coveredBy;
    // The tests compare with this 40 as a literal, so a change here must be made there too.
    e.cover->coveredOrder = 40;
    auto* marker = engine::GameObject::Create("Marker")->transform();
    marker->SetPosition({0.0f, 3.0f, 0.0f});
    // The goal is sent to the marker 3 units up only after the controller knows both the particles
    // and the goal, and before the effect starts.
    controller->Set(marker);
    return e;
}

class CoverTest : public EffectsTest {
  protected:
    void SetUp() override {
        EffectsTest::SetUp();
        Launch([this] {
            // The templates are registered in the build function, after the base set-up has
            // cleared the resources.
            RegisterFrame<LevelUpLike>("LevelUpLike");
            RegisterFrame<NewPresidentLike>("NewPresidentLike");
            stack = RootCanvas("Canvas")->AddComponent<StackUI>();
        });
        Frames(1);
    }
    // The particles sit on the root and the glow on a child, so both are checked to show that the
    // cover reaches the whole effect.
    static void ExpectOrders(const Effect& e, int order) {
        EXPECT_EQ(e.stars->sortingOrder(), order);
        EXPECT_EQ(e.glow->sortingOrder(), order);
    }
    StackUI* stack = nullptr;
};

TEST_F(CoverTest, ABoardEffectGoesUnderEveryPopupWhileItIsOpenAndStillArrives) {
    const Effect e = MakeEffect(CoveredByPopups::Cover::AnyPopup);
    e.root->SetActive(true);
    Frames(2);
    ExpectOrders(e, EffectSpace::OverInterface);

    // The merge's popup opens while the stars fly.
    stack->Show<LevelUpLike>({}, false, true);
    Frames(1);
    EXPECT_TRUE(e.cover->Covered());
    ExpectOrders(e, 40);
    Frames(120);
    // 123 frames after the start is about 2.05 s, well short of the 3 s lifetime, so an empty
    // system means that the stars were caught.
    EXPECT_EQ(e.stars->particleCount(), 0) << "every star reached its goal under the popup";
    // The clip is 20 s long, so a voice started by an arrival is still listed here. One is enough,
    // since the stars may arrive close together.
    EXPECT_GE(Played("collect"), 1);

    stack->Pop();
    Frames(1);
    EXPECT_FALSE(e.cover->Covered());
    ExpectOrders(e, EffectSpace::OverInterface);
}

TEST_F(CoverTest, ABoardEffectStartedUnderAnOpenPopupIsCoveredFromItsFirstFrame) {
    // The level-up popup comes up in the very frame the merge's stars start.
    stack->Show<LevelUpLike>({}, false, true);
    // The popup is already open when the effect is made, and no frame is stepped before the check.
    // The covered order must therefore be set by the activation itself, or the stars would show
    // over the popup for a frame.
    const Effect e = MakeEffect(CoveredByPopups::Cover::AnyPopup);
    e.root->SetActive(true);
    ExpectOrders(e, 40);
    e.root->SetActive(false);
    // Switched off, it has its own orders back.
    ExpectOrders(e, EffectSpace::OverInterface);
}

TEST_F(CoverTest, AnEffectAPopupLaunchedStaysOverItButNotUnderANewOne) {
    stack->Show<LevelUpLike>({}, false, true);
    Frames(1);
    // The same situation as in the test above, an effect started with a popup open, but
    // LaterPopups makes the cover ignore that popup and react only to one opened afterwards.
    const Effect e = MakeEffect(CoveredByPopups::Cover::LaterPopups);
    e.root->SetActive(true);
    Frames(2);
    EXPECT_FALSE(e.cover->Covered());
    ExpectOrders(e, EffectSpace::OverInterface);

    stack->Show<NewPresidentLike>({}, false, true);
    Frames(1);
    ExpectOrders(e, 40);
    stack->Pop();
    Frames(1);
    // The launching popup is on top again.
    ExpectOrders(e, EffectSpace::OverInterface);
}

} // namespace
} // namespace effects_test
