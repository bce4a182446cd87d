/*
 * Checks the geometry an image builds for its fill, slice and aspect settings, by measuring the
 * mesh instead of comparing vertex lists. A test changes a setting and reads mesh() straight away,
 * without stepping a frame. The summed triangle area and the bounding boxes of positions and uvs
 * together show whether the right part of the rect is covered by the right part of the picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "ui_test_util.h"

using engine::Sprite;
using engine::ui::Image;
using engine::ui::UIMesh;
using uitest::MakeImage;

namespace {

// The picture's pixels are left unset because only its size, borders and pixels per unit shape the
// mesh. Borders are given in picture pixels.
std::shared_ptr<Sprite> MakeSprite(int w, int h, engine::Borders border = {}, float ppu = 100.0f) {
    return Sprite::FromImage(engine::Image(w, h), {0.5f, 0.5f}, ppu, border);
}

// Half the absolute cross product per triangle, so winding does not matter. Overlapping triangles
// count twice, which lets a total equal to the rect's area reveal an overlap. The i + 2 form keeps
// an empty mesh from wrapping the unsigned size, and gives 0.
float Area(const UIMesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec2 p = m.vertices[static_cast<size_t>(m.indices[i])].position;
        const glm::vec2 q = m.vertices[static_cast<size_t>(m.indices[i + 1])].position;
        const glm::vec2 r = m.vertices[static_cast<size_t>(m.indices[i + 2])].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Starts inside out so that the first vertex sets both corners. An empty mesh leaves it that way,
// so callers must rule that out first.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
};
Box Extent(const UIMesh& m, bool uv) {
    Box b;
    for (const auto& v : m.vertices) {
        const glm::vec2 p = uv ? v.uv : v.position;
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

class ImageTest : public uitest::UiFixture {};

} // namespace

TEST_F(ImageTest, FilledGeometryCoversTheFilledShare) {
    // A 200 × 100 rect around its centre: local x in [−100, 100], y in [−50, 50].
    struct Case {
        const char* name;
        Image::FillMethod method;
        // The meaning depends on the method: 0 is left for Horizontal but bottom for Radial360,
        // and the top is 1 for Vertical but 2 for Radial360.
        int origin;
        bool clockwise;
        float amount;
        // Equal to the amount for radial fills too, although the rect is not square. An eighth
        // from the top is the triangle (0, 0), (0, 50), (100, 50), which is 2500 of 20000 and ends
        // exactly in the corner.
        float share;            // of the rect's area
        glm::vec2 min, max;     // where the vertices lie
        glm::vec2 uvMin, uvMax; // uv: v = 0 is the top of the picture
    };
    using M = Image::FillMethod;
    const std::vector<Case> cases = {
        {"a quarter from the left",
         M::Horizontal,
         0,
         true,
         0.25f,
         0.25f,
         {-100, -50},
         {-50, 50},
         {0, 0},
         {0.25f, 1}},
        {"a quarter from the right",
         M::Horizontal,
         1,
         true,
         0.25f,
         0.25f,
         {50, -50},
         {100, 50},
         {0.75f, 0},
         {1, 1}},
        {"a half from the top", M::Vertical, 1, true, 0.5f, 0.5f, {-100, 0}, {100, 50}, {0, 0}, {1, 0.5f}},
        {"an eighth clockwise from the top",
         M::Radial360,
         2,
         true,
         0.125f,
         0.125f,
         {0, 0},
         {100, 50},
         {0.5f, 0},
         {1, 0.5f}},
        {"a quarter anticlockwise from the top",
         M::Radial360,
         2,
         false,
         0.25f,
         0.25f,
         {-100, 0},
         {0, 50},
         {0, 0},
         {0.5f, 0.5f}},
        {"three quarters clockwise from the bottom",
         M::Radial360,
         0,
         true,
         0.75f,
         0.75f,
         {-100, -50},
         {100, 50},
         {0, 0},
         {1, 1}},
        {"nothing", M::Radial360, 0, true, 0.0f, 0.0f, {}, {}, {}, {}},
        {"everything", M::Horizontal, 0, true, 1.0f, 1.0f, {-100, -50}, {100, 50}, {0, 0}, {1, 1}},
    };
    // One image serves all the cases, so each of them sets all four fill properties and inherits
    // nothing from the one before.
    Image* img = MakeImage("bar", root, {500, 500}, {200, 100});
    img->SetSprite(MakeSprite(64, 32));
    img->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        const UIMesh& m = img->mesh();
        EXPECT_NEAR(Area(m), c.share * 200 * 100, 0.5f);
        // With no vertices there is no extent to compare, so the case ends once the mesh is known
        // to be empty.
        if (c.share == 0) {
            EXPECT_TRUE(m.empty());
            continue;
        }
        const Box pos = Extent(m, false), uv = Extent(m, true);
        EXPECT_NEAR(pos.min.x, c.min.x, 1e-3f);
        EXPECT_NEAR(pos.min.y, c.min.y, 1e-3f);
        EXPECT_NEAR(pos.max.x, c.max.x, 1e-3f);
        EXPECT_NEAR(pos.max.y, c.max.y, 1e-3f);
        EXPECT_NEAR(uv.min.x, c.uvMin.x, 1e-4f);
        EXPECT_NEAR(uv.min.y, c.uvMin.y, 1e-4f);
        EXPECT_NEAR(uv.max.x, c.uvMax.x, 1e-4f);
        EXPECT_NEAR(uv.max.y, c.uvMax.y, 1e-4f);
    }
    // Amounts above 1 are clamped when set, so the getter returns 1 and not 1.7.
    img->SetFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(ImageTest, SlicedKeepsBordersAndShrinksThemWhenTheRectIsTooSmall) {
    Image* img = MakeImage("panel", root, {500, 500}, {200, 100});
    img->SetSprite(MakeSprite(30, 30, {10, 10, 10, 10}));
    img->SetType(Image::Type::Sliced);
    const UIMesh& m = img->mesh();
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(Area(m), 200 * 100, 0.01f);
    // The bottom-left corner piece keeps its 10 × 10 and shows the picture's first third.
    bool foundCorner = false;
    // The corner is found by its position, so the order of the nine pieces is free. What the loop
    // does rely on is four consecutive vertices per piece, with the third diagonally opposite the
    // first.
    for (size_t q = 0; q < 9; ++q) {
        const auto& v0 = m.vertices[q * 4];
        const auto& v2 = m.vertices[q * 4 + 2];
        if (v0.position == glm::vec2(-100, -50)) {
            foundCorner = true;
            EXPECT_EQ(v2.position, glm::vec2(-90, -40));
            EXPECT_NEAR(v0.uv.x, 0.0f, 1e-6f);
            EXPECT_NEAR(v0.uv.y, 1.0f, 1e-6f); // the bottom of the picture
            EXPECT_NEAR(v2.uv.x, 1.0f / 3.0f, 1e-6f);
            // v runs downwards, so going up 10 of 30 pixels from the bottom gives 1 − 1/3 = 2/3.
            EXPECT_NEAR(v2.uv.y, 2.0f / 3.0f, 1e-6f);
        }
    }
    EXPECT_TRUE(foundCorner);

    // Two borders of 10 need 20 units but only 15 are there, so both shrink by 15/20 to 7.5.
    img->rectTransform()->SetSizeDelta({15, 100});
    const Box b = Extent(img->mesh(), false);
    EXPECT_NEAR(b.max.x - b.min.x, 15.0f, 1e-4f);
    EXPECT_NEAR(Area(img->mesh()), 15 * 100, 0.01f) << "borders of 7.5 meet, no overlap";

    img->rectTransform()->SetSizeDelta({200, 100});
    img->SetFillCenter(false);
    EXPECT_EQ(img->mesh().indices.size(), 8u * 6u);
    // The hole is what the borders leave: 200 − 20 by 100 − 20, so 20000 − 14400 = 5600 remains.
    EXPECT_NEAR(Area(img->mesh()), 200 * 100 - 180 * 80, 0.01f);
}

TEST_F(ImageTest, NativeSizeAndPreservedAspect) {
    Image* img = MakeImage("icon", root, {500, 500}, {200, 200});
    img->SetSprite(MakeSprite(100, 50));
    img->SetPreserveAspect(true);
    const Box b = Extent(img->mesh(), false);
    // A 2:1 picture in a 200 × 200 rect keeps the full width and gets half the height, centred: y
    // −50..50.
    EXPECT_EQ(b.min, glm::vec2(-100, -50));
    EXPECT_EQ(b.max, glm::vec2(100, 50));

    img->SetSprite(MakeSprite(64, 32, {}, 200.0f)); // twice the pixels per unit: half the size
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), glm::vec2(32, 16));
    EXPECT_FLOAT_EQ(img->preferredWidth(), 32.0f);

    // Without a sprite an image is a plain coloured rectangle.
    img->SetSprite(nullptr);
    img->SetPreserveAspect(false);
    ASSERT_EQ(img->mesh().parts.size(), 1u);
    EXPECT_EQ(img->mesh().parts[0].texture, nullptr);
    // Removing the sprite leaves the rect alone, so it still has the 32 × 16 set by SetNativeSize.
    EXPECT_NEAR(Area(img->mesh()), 32 * 16, 0.01f);
}
