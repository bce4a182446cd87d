/*
 * Casts rays at box colliders and checks which one is hit and where, and how masks, distance
 * limits, transforms, enabled states and destruction change the answer. Most rays start at z = -10
 * and run along +z, so the distance of a hit is its z plus 10. The later tests reach the same
 * colliders by other routes, through a camera's screen point and through particle collisions. The
 * layer mask test needs no application and works on the bits alone.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// These are layer numbers, not masks; LayerMask::Of turns 8 into the bit 1 << 8.
constexpr int kPieces = 8;
constexpr int kGround = 9;
constexpr float kEps = 1e-4f;

class RaycastTest : public ::testing::Test {
  protected:
    // The position is local to the parent, and the size is the full extent, not half of it: a
    // depth of 1 at z = 0 puts the near face at z = -0.5.
    BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size, int layer = kPieces,
                     Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        go->transform()->SetLocalPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // Straight into the screen, as the board camera looks.
    static Ray Down(float x, float y) { return Ray({x, y, -10}, {0, 0, 1}); }

    Application app;
};

} // namespace

TEST_F(RaycastTest, TheNearestBoxOnTheMaskIsHit) {
    BoxCollider* cell = Box("cell", {0, 0, 0}, {2, 2, 1});
    Box("ground", {0, 0, 5}, {20, 20, 1}, kGround);
    BoxCollider* front = Box("front", {0, 0, -3}, {1, 1, 1}, 3);

    // Without a mask, front wins although it was created last: its near face is at -3 - 0.5 =
    // -3.5, which is 6.5 from the start. The normal points back towards the ray's origin.
    auto any = Physics::Raycast(Down(0.2f, 0.3f));
    ASSERT_TRUE(any);
    EXPECT_EQ(any->collider.get(), front);
    EXPECT_NEAR(any->distance, 6.5f, kEps);
    EXPECT_NEAR(any->point.z, -3.5f, kEps);
    EXPECT_NEAR(any->normal.z, -1.0f, kEps);

    // The mask leaves out front on layer 3, so the ray passes through it and reaches the cell
    // behind.
    auto piece = Physics::Raycast(Down(0.2f, 0.3f), 1000, LayerMask::Of({kPieces}));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->collider.get(), cell);
    EXPECT_EQ(piece->gameObject(), cell->gameObject());
    EXPECT_NEAR(piece->point.x, 0.2f, kEps);
    EXPECT_NEAR(piece->point.y, 0.3f, kEps);
    EXPECT_NEAR(piece->point.z, -0.5f, kEps);

    auto ground = Physics::Raycast(Down(5, 5), 1000, LayerMask::Of({kGround}));
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject()->name(), "ground");
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 1000, LayerMask::None()));
    EXPECT_FALSE(Physics::Raycast(Down(1.5f, 0), 1000, LayerMask::Of({kPieces}))); // beside the cell

    // All hits come sorted from near to far: front at 6.5, the cell at 9.5 and the ground at 14.5.
    const auto all = Physics::RaycastAll(Down(0, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider.get(), front);
    EXPECT_EQ(all[2].gameObject()->name(), "ground");
}

TEST_F(RaycastTest, MaxDistanceLimitsTheCast) {
    Box("cell", {0, 0, 0}, {2, 2, 1});
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 9.4f));
    EXPECT_TRUE(Physics::Raycast(Down(0, 0), 9.5f)); // the near face is at 9.5
    // A negative limit hits nothing; it does not mean unlimited.
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), -1.0f));
    // A ray starting inside hits at once; one pointing away from a box behind it misses.
    auto inside = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 0.0f);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->distance, 0.0f);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1})));
}

TEST_F(RaycastTest, CollidersFollowTheirTransforms) {
    GameObject* board = GameObject::Create("board");
    // A box with no depth must still be hit by a ray that crosses its plane.
    BoxCollider* cell = Box("cell", {1, 0, 0}, {1, 1, 0}, kPieces, board->transform()); // flat, as a tile
    // The centre is an offset in the box's own space, so the box covers y from 0 to 1 and x from
    // 0.5 to 1.5.
    cell->SetCenter({0, 0.5f, 0});
    EXPECT_TRUE(Physics::Raycast(Down(1, 0.9f)));
    EXPECT_FALSE(Physics::Raycast(Down(1, -0.1f)));

    board->transform()->SetLocalPosition({10, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Down(1, 0.5f)));
    EXPECT_TRUE(Physics::Raycast(Down(11, 0.5f)));

    // Scaled by 2 and turned a quarter about z: the box now spans x in [8, 10] and y in [1, 3].
    board->transform()->SetLocalScale({2, 2, 2});
    // Scale comes first, then rotation, then position: the box centre (1, 0.5) becomes (2, 1),
    // then (-1, 2), and with the board at x = 10 it ends at (9, 2), with sides of 2.
    board->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Physics::Raycast(Down(9.2f, 2.9f)));
    EXPECT_FALSE(Physics::Raycast(Down(10.2f, 2.0f)));
    EXPECT_FALSE(Physics::Raycast(Down(9.5f, 3.2f)));
    const Bounds b = cell->bounds();
    EXPECT_NEAR(b.min().x, 8.0f, kEps);
    EXPECT_NEAR(b.max().y, 3.0f, kEps);

    board->transform()->SetLocalScale({0, 0, 0}); // nothing left to hit
    EXPECT_FALSE(Physics::Raycast(Down(10, 2)));
}

TEST_F(RaycastTest, OnlyCollidersInPlayAreHit) {
    BoxCollider* a = Box("a", {0, 0, 0}, {1, 1, 1});
    // The collider's own switch and its object's active state are tested apart, as either one
    // alone must take it out of play.
    a->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Down(0, 0)));
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Down(0, 0)));
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Down(0, 0)));

    // A template's collider is not in the world; its copy is.
    GameObject* tmpl = GameObject::CreateTemplate("cell");
    tmpl->AddComponent<BoxCollider>();
    tmpl->transform()->SetLocalPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast(Down(5, 0)));
    // The copy keeps the template's local position, so it is hit at x = 5, where the template
    // itself was not.
    GameObject* copy = Instantiate(tmpl);
    EXPECT_TRUE(Physics::Raycast(Down(5, 0)));

    auto hit = Physics::Raycast(Down(0, 0));
    ASSERT_TRUE(hit);
    // This takes effect without a step, unlike the Destroy below, which is given a step before the
    // check.
    DestroyImmediate(a->gameObject());
    EXPECT_FALSE(hit->collider); // the hit's handle reads as empty once its collider is gone
    EXPECT_FALSE(Physics::Raycast(Down(0, 0)));
    Destroy(copy);
    app.Step(0.016f);
    // The template was never destroyed, so an empty list also shows that its collider is not
    // counted.
    EXPECT_TRUE(Physics::colliders().empty());
}

TEST_F(RaycastTest, AScreenPointFindsTheCellUnderIt) {
    Screen::SetSize(1080, 1920);
    GameObject* camGo = GameObject::Create("camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f);
    // Cells of the board, 2.4 apart across and 3.2 up.
    for (int i = 0; i < 16; ++i)
        Box("cell", {-3.6f + 2.4f * static_cast<float>(i % 4), -4.8f + 3.2f * static_cast<float>(i / 4), 0},
            {2.0f, 2.8f, 1.0f})
            ->gameObject()
            ->SetName("cell" + std::to_string(i));
    // The point lies off the centre of the cell at column 2, row 2, which is number 2 * 4 + 2 =
    // 10. The offsets of 0.5 and 1.0 stay within its half size of 1.0 by 1.4. Going to the screen
    // and back as a ray must find the same cell.
    const glm::vec3 screen = cam->WorldToScreenPoint({1.2f + 0.5f, 1.6f - 1.0f, 0});
    auto hit = Physics::Raycast(cam->ScreenPointToRay(glm::vec2(screen)), 1000, LayerMask::Of({kPieces}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), "cell10");
}

TEST(LayerMaskTest, NamesAndBits) {
    LayerMask::SetLayerName(8, "Character");
    LayerMask::SetLayerName(9, "Ground");
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    // An unknown name adds no bit, so its -1 never ends up as a shift.
    const LayerMask m = LayerMask::GetMask({"Character", "Nowhere"});
    EXPECT_EQ(m.value, 1u << 8);
    EXPECT_TRUE(m.Contains(8));
    EXPECT_FALSE(m.Contains(9));
    // A mask has 32 bits, so layer 32 is simply not contained; shifting a 32-bit value by 32 would
    // be undefined.
    EXPECT_FALSE(LayerMask::All().Contains(32));
    // Layer 40 is dropped. Wrapped round to 40 - 32 = 8, it would have set bit 8 as well.
    EXPECT_EQ(LayerMask::Of({0, 31, 40}).value, 0x80000001u);
}

TEST_F(RaycastTest, ParticlesReachCollidersThroughTheSameTest) {
    BoxCollider* target = Box("badge", {0, 3, 0}, {4, 1, 1});
    // On the same layer but the opposite side, so a hit here would show up as the wrong object.
    Box("elsewhere", {0, -3, 0}, {4, 1, 1});
    ASSERT_TRUE(ParticleSystem::hasCollisionQuery());

    GameObject* go = GameObject::Create("stars");
    auto* ps = go->AddComponent<ParticleSystem>();
    // At speed 10 and 0.05 a step the particle moves 0.5 units each time, so the badge's near face
    // at y = 2.5 is within reach of the ten steps below.
    ps->main().startSpeed = Range(10.0f);
    // Far longer than the 0.5 simulated in all, so the particle cannot be gone at the end merely
    // from age.
    ps->main().startLifetime = Range(5.0f);
    ps->main().simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shape().shapeType = ParticleSystem::ShapeType::Point;
    // With emission off, the one particle from Emit is the only one, which makes the hit count
    // exact.
    ps->emission().enabled = false;
    ps->collision().enabled = true;
    ps->collision().collidesWith = LayerMask::Of({kPieces});
    int hits = 0;
    GameObject* other = nullptr;
    ps->onParticleCollision = [&](const ParticleHit& h) {
        ++hits;
        other = h.other;
    };
    ps->Emit(1);
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.05f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(other, target->gameObject());
    EXPECT_EQ(ps->particleCount(), 0); // it loses its whole lifetime on the hit
}
