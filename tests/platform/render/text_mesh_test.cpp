/*
 * Checks how text labels placed in a scene become textures and draw commands, on a null render
 * device of 1080 by 1920 that needs no window. A fixture owns the application, the device, the
 * render pass and one camera. Each test adds labels, builds a frame and looks at the texture or
 * batch that comes out. Labels are built after the fixture's application, since objects are
 * created through static calls that take no scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {

class TextMeshTest : public ::testing::Test {
  protected:
    TextMeshTest() : device_(RenderDevice::CreateNull(1080, 1920)), pass_(app_, *device_) {
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->SetOrthographicSize(9.6f); // 100 px per unit on 1920 px
    }
    // The label starts at a 30 px font with the default anchor and colour. The caller gets a plain
    // pointer to the component.
    TextMesh* AddLabel(const std::string& text, glm::vec3 at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("label");
        go->transform()->SetPosition(at);
        auto* t = go->AddComponent<TextMesh>();
        t->SetFontSize(30);
        t->SetText(text);
        return t;
    }
    // Builds a whole new frame on each call, so changes made to a label since the last call take
    // effect here. It returns the texture of the last command, or null when the frame draws
    // nothing.
    const Texture* DrawnTexture() {
        const DrawList& l = pass_.BuildFrame();
        return l.commands().empty() ? nullptr : l.commands().back().texture;
    }
    Application app_;
    std::unique_ptr<RenderDevice> device_;
    RenderPass pass_;
    Camera* camera_ = nullptr;
};

} // namespace

TEST_F(TextMeshTest, SixteenLabelsOfOneAmountShareOneRenderedString) {
    for (int i = 0; i < 16; ++i)
        AddLabel("+189", {static_cast<float>(i % 4), static_cast<float>(i / 4), 0});
    const DrawList& list = pass_.BuildFrame();
    EXPECT_EQ(TextCache::Instance().size(), 1u);
    ASSERT_EQ(list.commands().size(), 1u); // one texture: one batch
    // Two triangles for each of the 16 labels.
    EXPECT_EQ(list.triangleCount(), 32);
}

TEST_F(TextMeshTest, RastersAtItsScreenSizeButNotAtItsAnimatedScale) {
    TextMesh* label = AddLabel("LEVEL 3");
    const Texture* atReference = DrawnTexture();
    ASSERT_TRUE(atReference);
    label->transform()->SetLocalScale({1.5f, 1.5f, 1.5f}); // the merge pop
    EXPECT_EQ(DrawnTexture(), atReference);
    label->SetColor(Color(1, 1, 1, 0.5f)); // fading
    EXPECT_EQ(DrawnTexture(), atReference);

    Screen::SetSize(540, 960); // a window half the reference: glyphs half as many pixels
    const Texture* small = DrawnTexture();
    ASSERT_TRUE(small);
    EXPECT_NE(small, atReference);
    // At 50 px per unit a 30 px font needs about 15 px, so about half the height. The factor 0.6
    // leaves room for rounding.
    EXPECT_LT(small->height(), atReference->height() * 0.6f);
    // Same size in the world either way.
    Screen::SetSize(1080, 1920);
    const glm::vec2 big = label->size();
    Screen::SetSize(540, 960);
    pass_.BuildFrame();
    EXPECT_NEAR(label->size().y, big.y, big.y * 0.1f);
}

TEST_F(TextMeshTest, AnchorPlacesTheBlockAroundTheOrigin) {
    TextMesh* label = AddLabel("12");
    const glm::vec2 s = label->size();
    ASSERT_GT(s.x, 0);
    struct Case {
        TextAnchor anchor;
        glm::vec2 min;
    };
    // The expected corner is the block's lower left with y pointing up. With UpperLeft the origin
    // is the top left corner, so the block hangs down to -s.y.
    const Case cases[] = {{TextAnchor::MiddleCenter, {-s.x / 2, -s.y / 2}},
                          {TextAnchor::UpperLeft, {0, -s.y}},
                          {TextAnchor::LowerRight, {-s.x, 0}},
                          {TextAnchor::MiddleLeft, {0, -s.y / 2}}};
    for (const Case& c : cases) {
        label->SetAnchor(c.anchor);
        const Bounds b = label->bounds();
        EXPECT_NEAR(b.min().x, c.min.x, 1e-4);
        EXPECT_NEAR(b.min().y, c.min.y, 1e-4);
    }
    // A 30 px font at 100 px per unit is about 0.3 units high.
    EXPECT_NEAR(s.y, 0.3f * 1.3f, 0.15f);
}

TEST_F(TextMeshTest, ChangingTheTextDrawsTheNewString) {
    TextMesh* label = AddLabel("+1");
    const Texture* one = DrawnTexture();
    label->SetText("+1.5K");
    const Texture* other = DrawnTexture();
    ASSERT_TRUE(other);
    EXPECT_NE(other, one);
    EXPECT_GT(other->width(), one->width());
    // An empty string adds no command, so the list is empty.
    label->SetText("");
    EXPECT_EQ(DrawnTexture(), nullptr);
}

TEST_F(TextMeshTest, CopiedLabelKeepsItsSettings) {
    GameObject* tmpl = GameObject::CreateTemplate("bonus");
    auto* t = tmpl->AddComponent<TextMesh>();
    t->SetFontSize(40);
    t->SetColor(Color(1, 0.9f, 0.2f, 1));
    t->SetAnchor(TextAnchor::LowerCenter);
    GameObject* copy = Instantiate(tmpl);
    auto* c = copy->GetComponent<TextMesh>();
    c->SetText("+7");
    EXPECT_EQ(c->fontSize(), 40);
    EXPECT_EQ(c->anchor(), TextAnchor::LowerCenter);
    EXPECT_EQ(c->color(), Color(1, 0.9f, 0.2f, 1));
    // The template's own text stays empty, so the texture found next belongs to the copy.
    EXPECT_EQ(t->text(), "");
    EXPECT_TRUE(DrawnTexture());
}
