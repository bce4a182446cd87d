/*
 * Builds frames from a small scene and inspects the resulting DrawList, without rasterising
 * anything. Sprites, meshes and overlay layers go in through the fixture's helpers, and BuildFrame
 * gathers them into commands sorted for drawing. Most checks compare the sequence of commands by
 * name, which the fixture looks up through each command's texture; others look at vertex
 * positions, colours and bounds.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {

// A scene with a camera, drawn by a pass on the null device. Every sprite
// gets its own texture, so the order of the draw commands is the drawing order.
class RenderPassTest : public ::testing::Test {
  protected:
    // The pass refers to the application and the device, so both are declared before it: they are
    // built first and destroyed last. An orthographic size of 9.6 is half the visible height, so
    // 19.2 units fill 1920 pixels, or 100 pixels per unit.
    RenderPassTest() : device_(RenderDevice::CreateNull(1080, 1920)), pass_(app_, *device_) {
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->SetOrthographicSize(9.6f);
    }

    SpriteRenderer* AddSprite(const std::string& name, int order, glm::vec3 at = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        auto sprite = Sprite::FromImage(Image(100, 100));
        names_[sprite->texture().get()] = name;
        sr->SetSprite(sprite);
        sr->SetSortingOrder(order);
        return sr;
    }
    const Texture* AddLayer(const std::string& name, int order) {
        auto tex = Texture::Create(Image(1, 1));
        // Keeps the texture alive for the fixture's lifetime, since the overlay callback holds
        // only a raw pointer to it.
        layerTextures_.push_back(tex);
        names_[tex.get()] = name;
        pass_.AddOverlay(order, [t = tex.get()](DrawList& l) { l.AddRect(t, {0, 0, 10, 10}, {}, {}); });
        return tex.get();
    }
    // Builds a new frame on each call, so changes to the scene since the last call are seen. A
    // texture not registered by a helper shows up as a question mark instead of being dropped.
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (const auto& c : pass_.BuildFrame().commands())
            out.push_back(names_.count(c.texture) ? names_[c.texture] : "?");
        return out;
    }

    Application app_;
    std::unique_ptr<RenderDevice> device_;
    RenderPass pass_;
    Camera* camera_ = nullptr;
    std::map<const Texture*, std::string> names_;
    std::vector<std::shared_ptr<Texture>> layerTextures_;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(RenderPassTest, SortingOrderThenDistanceThenEnableOrder) {
    AddSprite("front", 5);
    AddSprite("back", -3);
    // The camera stands at z = -10, so this sprite is 9 units away and the one at z = 2 is 12
    // away. Within an equal sorting order the farther one is drawn first.
    AddSprite("near", 0, {0, 0, -1});
    AddSprite("far", 0, {0, 0, 2});
    AddSprite("first", 1);
    AddSprite("second", 1);
    EXPECT_EQ(Order(), (Names{"back", "far", "near", "first", "second", "front"}));
}

TEST_F(RenderPassTest, OverlayLayersInterleaveWithTheWorldByOrder) {
    AddSprite("board", 0);
    AddSprite("model in popup", 100);
    AddSprite("dragged piece", 1);
    AddLayer("canvas", 50);
    AddLayer("debug", 1000);
    AddLayer("same as board", 0); // a layer of order N follows renderers of order N
    EXPECT_EQ(Order(),
              (Names{"board", "same as board", "dragged piece", "canvas", "model in popup", "debug"}));
}

TEST_F(RenderPassTest, OnlyEnabledRenderersOnActiveObjectsInTheMaskAreDrawn) {
    AddSprite("shown", 0);
    AddSprite("disabled", 0)->SetEnabled(false);
    AddSprite("inactive", 0)->gameObject()->SetActive(false);
    AddSprite("clear", 0)->SetColor(Color(1, 1, 1, 0));
    SpriteRenderer* hidden = AddSprite("other layer", 0);
    hidden->gameObject()->SetLayer(8);
    // Clears bit 8 and leaves the other layers visible, which hides just the object moved to layer
    // 8.
    camera_->SetCullingMask(~(1u << 8));
    SpriteRenderer* destroyed = AddSprite("destroyed", 0);
    DestroyImmediate(destroyed->gameObject());
    GameObject* tmpl = GameObject::CreateTemplate("template");
    tmpl->AddComponent<SpriteRenderer>()->SetSprite(Sprite::FromImage(Image(1, 1)));

    EXPECT_EQ(Order(), (Names{"shown"}));
    EXPECT_EQ(pass_.lastFrameRendererCount(), 2); // the transparent one is visited but adds nothing
    // The change of layer alone brings the sprite back in the next frame; it need not be enabled
    // or added again.
    hidden->gameObject()->SetLayer(0);
    EXPECT_EQ(Order(), (Names{"shown", "other layer"}));
}

TEST_F(RenderPassTest, LayersDrawWithoutCamerasAndTheirClipsDoNotLeak) {
    DestroyImmediate(camera_->gameObject());
    AddLayer("ui", 0);
    // A clip without geometry adds no command, so two commands are expected from three layers. The
    // clip left open must be dropped before the layer of order 2 runs.
    pass_.AddOverlay(1, [](DrawList& l) { l.PushClip({0, 0, 5, 5}); }); // forgets to pop
    const Texture* after = AddLayer("after", 2);
    const DrawList& list = pass_.BuildFrame();
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[1].texture, after);
    EXPECT_EQ(list.commands()[1].clip, -1);
}

TEST_F(RenderPassTest, RemovedLayerIsNotDrawnEvenWhenRemovedMidFrame) {
    RenderPass::LayerId second = 0;
    // Captures the id by reference, because the layer it names is added only later. Order 0 runs
    // first, so the removal happens while the frame is being built and before the other layer's
    // turn. In the second frame the same id is removed again, which must do no harm.
    pass_.AddOverlay(0, [&](DrawList&) { pass_.RemoveOverlay(second); });
    int calls = 0;
    second = pass_.AddOverlay(1, [&](DrawList&) { ++calls; });
    pass_.BuildFrame();
    pass_.BuildFrame();
    EXPECT_EQ(calls, 0);
}

TEST_F(RenderPassTest, SpritesLandWhereTheCameraPutsThem) {
    // A 100 px sprite at 100 px per unit is one unit: 100 screen pixels at
    // orthographic size 9.6 on a 1920 px screen.
    AddSprite("cell 0", 0, {-3.6f, -4.8f, 0});
    const DrawList& list = pass_.BuildFrame();
    ASSERT_EQ(list.vertices().size(), 4u);
    // The centre is at 540 - 3.6 * 100 = 180 across and 960 - 4.8 * 100 = 480 up; half the
    // sprite's 100 pixels less gives 130 and 430. Vertex 2 is the opposite corner.
    EXPECT_NEAR(list.vertices()[0].position.x, 130.0f, 1e-3);
    EXPECT_NEAR(list.vertices()[0].position.y, 430.0f, 1e-3);
    EXPECT_NEAR(list.vertices()[2].position.x, 230.0f, 1e-3);
    EXPECT_NEAR(list.vertices()[2].position.y, 530.0f, 1e-3);
}

TEST_F(RenderPassTest, SpriteBoundsFollowPivotAndScale) {
    SpriteRenderer* sr = AddSprite("bg", 0, {1, 2, 0});
    sr->SetSprite(Sprite::FromImage(Image(200, 100), {0.0f, 0.0f}, 100.0f)); // pivot bottom-left
    sr->transform()->SetLocalScale({2, 3, 1});
    const Bounds b = sr->bounds();
    EXPECT_EQ(b.min(), glm::vec3(1, 2, 0));
    // 200 by 100 pixels at 100 per unit are 2 by 1 units, scaled to 4 by 3. With the pivot in the
    // bottom-left corner they extend from (1, 2) to (5, 5).
    EXPECT_EQ(b.max(), glm::vec3(5, 5, 0));
    EXPECT_EQ(sr->sprite()->bounds().size(), glm::vec3(2, 1, 0));
}

TEST_F(RenderPassTest, MeshRendererDrawsItsSectionsTintedAndSkipsBrokenOnes) {
    GameObject* go = GameObject::Create("figure");
    auto* mr = go->AddComponent<MeshRenderer>();
    auto body = Texture::Create(Image(4, 4)), head = Texture::Create(Image(4, 4));
    Mesh& mesh = mr->mesh();
    mesh.AddQuad(body, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {}, Color32{200, 100, 50, 255});
    mesh.AddQuad(head, {{-1, 1}, {1, 1}, {1, 2}, {-1, 2}}, {}, {});
    mesh.sections.push_back({head, 100, 6}); // points past the indices
    mr->SetColor(Color(0.5f, 1, 1, 0.5f));
    const DrawList& list = pass_.BuildFrame();
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].texture, body.get());
    EXPECT_EQ(list.commands()[1].texture, head.get());
    const Color32 c = list.vertices()[0].color;
    // The quad's colour is multiplied by the renderer's: red 200 * 0.5 = 100, and alpha 255 * 0.5
    // = 127.5, rounded to 128.
    EXPECT_EQ(c.r, 100);
    EXPECT_EQ(c.a, 128);
    EXPECT_EQ(mr->bounds().max(), glm::vec3(1, 2, 0));

    mr->SetEnabled(false); // hidden, like a picked-up piece
    EXPECT_TRUE(pass_.BuildFrame().empty());
    EXPECT_FALSE(mr->isVisible());
}
