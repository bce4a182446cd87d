/*
 * Checks a camera's conversions between world, screen and viewport space, its rays, and how the
 * main camera is picked. The fixture builds one orthographic camera at z = -10 on a 1080 × 1920
 * screen, and each test then changes the screen, projection, rotation or rect before comparing
 * with hand-worked points. Screen and viewport points carry the distance in front of the camera as
 * z, which is what lets them convert back to a single world point.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// Compares per component, so a failure names the axis; it is reported here, not at the calling
// line.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The size is shared beyond the fixture and one test changes it, so it is set again before
        // every test.
        Screen::SetSize(1080, 1920);
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->SetPosition({0, 0, -10});
        cam_ = go->AddComponent<Camera>();
        cam_->SetOrthographicSize(9.6f);
    }
    // A member, so it is constructed before SetUp creates the first object.
    Application app_;
    Camera* cam_ = nullptr;
};

} // namespace

TEST_F(CameraTest, OrthographicConversionsOfTheBoard) {
    EXPECT_NEAR(cam_->aspect(), 0.5625f, 1e-6);
    struct Case {
        glm::vec3 world, screen;
    };
    // Half the height is 9.6 units over 960 pixels, so one unit is 100 pixels: x = -3.6 gives 540
    // - 360 = 180, and z = 0 lies 10 in front of the camera.
    const Case cases[] = {
        {{0, 0, 0}, {540, 960, 10}},          {{-3.6f, -4.8f, 0}, {180, 480, 10}}, // cell 0 of the board
        {{3.6f, 4.8f, 0}, {900, 1440, 10}},                                        // cell 15
        {{-5.4f, -9.6f, 5}, {0, 0, 15}},      // bottom-left corner, further away
        {{5.4f, 9.6f, -10}, {1080, 1920, 0}}, // top-right corner on the camera's plane
    };
    for (const Case& c : cases) {
        ExpectNear(cam_->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam_->ScreenToWorldPoint(c.screen), c.world);
    }
    // Depth 0 is the camera's own plane, hence world z = -10.
    ExpectNear(cam_->ViewportToWorldPoint({0, 0, 0}), {-5.4f, -9.6f, -10});
    ExpectNear(cam_->ViewportToWorldPoint({1, 1, 0}), {5.4f, 9.6f, -10});
    ExpectNear(cam_->WorldToViewportPoint({0, 4.8f, 0}), {0.5f, 0.75f, 10});
    ExpectNear(cam_->ScreenToViewportPoint({270, 480, 3}), {0.25f, 0.25f, 3});
    ExpectNear(cam_->ViewportToScreenPoint({0.25f, 0.25f, 3}), {270, 480, 3});
}

TEST_F(CameraTest, TallerScreensShowMoreWidthPerHeightAndFollowTheScreenSize) {
    Screen::SetSize(1080, 2160);
    cam_->SetOrthographicSize(10.861539f);
    EXPECT_NEAR(cam_->aspect(), 0.5f, 1e-6);
    // Half the width is 10.861539 × 0.5 = 5.4307695.
    ExpectNear(cam_->ViewportToWorldPoint({1, 1, 10}), {5.4307695f, 10.861539f, 0});
    cam_->SetAspect(1.0f); // set explicitly, it no longer follows the screen
    ExpectNear(cam_->ViewportToWorldPoint({1, 1, 10}), {10.861539f, 10.861539f, 0});
    cam_->ResetAspect();
    EXPECT_NEAR(cam_->aspect(), 0.5f, 1e-6);
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndHitsThePointBehindIt) {
    const Ray ray = cam_->ScreenPointToRay(glm::vec2(180, 480));
    // The near plane is 0.3 ahead of the camera, so the ray starts at z = -9.7 and needs 9.7 units
    // to reach z = 0.
    ExpectNear(ray.origin, {-3.6f, -4.8f, -10 + 0.3f});
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.GetPoint(9.7f), {-3.6f, -4.8f, 0});
}

TEST_F(CameraTest, TurnedAndViewportCamerasRoundTrip) {
    cam_->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    cam_->SetRect({0.5f, 0.0f, 0.5f, 1.0f}); // right half of the screen
    EXPECT_EQ(cam_->pixelRect(), (Rect{540, 0, 540, 1920}));
    // Turned a quarter counter-clockwise, the camera's right is world +y.
    const glm::vec3 s = cam_->WorldToScreenPoint({0, 1, 0});
    // The rect's centre is 540 + 540 / 2 = 810; a point to the camera's right lands beyond it, at
    // unchanged mid-height.
    EXPECT_GT(s.x, 810.0f);
    EXPECT_NEAR(s.y, 960.0f, 1e-3);
    for (const glm::vec3 p : {glm::vec3(1, 2, 0), glm::vec3(-3, 0.5f, 4)})
        ExpectNear(cam_->ScreenToWorldPoint(cam_->WorldToScreenPoint(p)), p);
}

TEST_F(CameraTest, PerspectiveRaysLeaveTheEye) {
    cam_->SetOrthographic(false);
    cam_->SetFieldOfView(60.0f);
    const Ray centre = cam_->ScreenPointToRay(glm::vec2(540, 960));
    ExpectNear(centre.direction, {0, 0, 1});
    const Ray corner = cam_->ScreenPointToRay(glm::vec2(1080, 1920));
    EXPECT_GT(corner.direction.x, 0);
    EXPECT_GT(corner.direction.y, 0);
    // A point at the top edge, 10 units away, sits tan(30°) × 10 above the axis.
    ExpectNear(cam_->ViewportToWorldPoint({0.5f, 1.0f, 10}), {0, 5.7735f, 0});
    for (const glm::vec3 p : {glm::vec3(1, 2, 0), glm::vec3(-3, 0.5f, 4)})
        ExpectNear(cam_->ScreenToWorldPoint(cam_->WorldToScreenPoint(p)), p);
    // The drawing matrix agrees with the conversions after the division by w.
    const glm::vec4 m = cam_->worldToScreenMatrix() * glm::vec4(1, 2, 0, 1);
    const glm::vec3 s = cam_->WorldToScreenPoint({1, 2, 0});
    // The matrix result is still homogeneous under perspective, so x and y are pixels only once
    // divided by w.
    EXPECT_NEAR(m.x / m.w, s.x, 1e-2);
    EXPECT_NEAR(m.y / m.w, s.y, 1e-2);
}

TEST_F(CameraTest, MainIsTheMarkedCameraElseTheFirstEnabledOne) {
    EXPECT_EQ(Camera::main(), cam_);
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    second->SetDepth(-1);
    EXPECT_EQ(Camera::main(), second); // lowest depth first
    // The mark outranks depth: the other camera still has the lower one.
    cam_->SetMain(true);
    EXPECT_EQ(Camera::main(), cam_);
    // Deactivating the object takes even a marked camera out of the choice.
    cam_->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    DestroyImmediate(other);
    EXPECT_EQ(Camera::main(), nullptr);
    // The first camera still exists but is inactive, so it is not listed.
    EXPECT_TRUE(Camera::allCameras().empty());
}
