/*
 * Checks the geometry and commands that a DrawList records, by reading back its vertices, indices,
 * commands and clips without drawing anything. Shapes append triangles to shared buffers, and
 * consecutive shapes with the same texture, clip and blend mode join into one command over a range
 * of indices. Positions have y pointing up while v in the texture runs down from the top, which is
 * why the expected uv values look flipped. The last test covers what Texture does to the pixels it
 * is created from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {

// The pixels do not matter to these tests; each call gives a distinct texture, which is what
// separates batches.
std::shared_ptr<Texture> MakeTexture(int w, int h) {
    return Texture::Create(Image(w, h));
}

// Sums the triangles' areas as half the absolute cross product of two edges. Winding therefore
// does not affect it, and overlapping triangles count twice, so a match with the rect's area also
// speaks against overlaps inside it.
float Area(const DrawList& list) {
    float area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace

TEST(DrawList, BatchesRunsOfTheSameTextureClipAndBlend) {
    auto a = MakeTexture(4, 4), b = MakeTexture(4, 4);
    DrawList list;
    list.AddRect(a.get(), {0, 0, 10, 10}, {}, {});
    list.AddRect(a.get(), {10, 0, 10, 10}, {}, {});
    list.AddSolidRect({0, 0, 5, 5}, {}); // the white texture: a new run
    list.AddSolidRect({5, 5, 5, 5}, {});
    list.AddRect(b.get(), {0, 0, 10, 10}, {}, {});
    list.AddRect(b.get(), {0, 0, 10, 10}, {}, {}, BlendMode::Additive);
    // Texture and blend mode stay the same here; the clip alone must start a new command.
    list.PushClip({0, 0, 50, 50});
    list.AddRect(b.get(), {0, 0, 10, 10}, {}, {}, BlendMode::Additive);
    list.PopClip();

    ASSERT_EQ(list.commands().size(), 5u);
    EXPECT_EQ(list.commands()[0].texture, a.get());
    EXPECT_EQ(list.commands()[0].indexCount, 12);
    EXPECT_EQ(list.commands()[1].texture, Texture::White().get());
    EXPECT_EQ(list.commands()[1].indexCount, 12);
    EXPECT_EQ(list.commands()[3].blend, BlendMode::Additive);
    EXPECT_EQ(list.commands()[4].clip, 0);
    // Seven rectangles of two triangles each, merged into five commands.
    EXPECT_EQ(list.triangleCount(), 14);
    // Commands cover the index buffer in order, without gaps.
    int next = 0;
    for (const auto& c : list.commands()) {
        EXPECT_EQ(c.firstIndex, next);
        next += c.indexCount;
    }
    EXPECT_EQ(next, static_cast<int>(list.indices().size()));
}

TEST(DrawList, NestedClipsIntersectAndPopRestoresTheOuterOne) {
    DrawList list;
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 80, 100, 100});
    list.AddSolidRect({0, 0, 1, 1}, {});
    list.PopClip();
    list.AddSolidRect({0, 0, 1, 1}, {});
    list.PushClip({500, 500, 10, 10}); // outside the outer one: empty
    list.AddSolidRect({0, 0, 1, 1}, {});

    ASSERT_EQ(list.commands().size(), 3u);
    // A command stores an index into clips(). The second clip spans x 50 to 150 and y 80 to 180;
    // cut to the outer one it leaves 50 to 100 and 80 to 100, so 50 x 20.
    EXPECT_EQ(list.clips()[static_cast<size_t>(list.commands()[0].clip)], (IntRect{50, 80, 50, 20}));
    EXPECT_EQ(list.clips()[static_cast<size_t>(list.commands()[1].clip)], (IntRect{0, 0, 100, 100}));
    // The rectangle under an empty clip still gets its command; the clip just has no area.
    const IntRect empty = list.clips()[static_cast<size_t>(list.commands()[2].clip)];
    EXPECT_EQ(empty.width * empty.height, 0);
}

TEST(DrawList, QuadMapsTheTopOfThePictureToTheTopOfTheRect) {
    DrawList list;
    // The corners run counter-clockwise from the bottom left: 0 bottom left, 1 bottom right, 2 top
    // right, 3 top left.
    list.AddRect(nullptr, {10, 20, 30, 40}, {0.25f, 0.0f, 0.75f, 0.5f}, {1, 2, 3, 4});
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 4u);
    // bottom-left corner shows the bottom of the uv region (v1), top-left its top (v0)
    EXPECT_EQ(v[0].position, glm::vec2(10, 20));
    EXPECT_EQ(v[0].uv, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(v[2].position, glm::vec2(40, 60));
    EXPECT_EQ(v[2].uv, glm::vec2(0.75f, 0.0f));
    EXPECT_EQ(v[3].uv, glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(v[1].color, (Color32{1, 2, 3, 4}));
}

TEST(DrawList, RotatedRectTurnsAboutItsPivot) {
    DrawList list;
    // The angle is in radians and turns counter-clockwise; the pivot is in the same coordinates as
    // the rect. The area must stay 10 * 2 = 20.
    list.AddRotatedRect(nullptr, {0, 0, 10, 2}, {0, 0}, static_cast<float>(M_PI / 2), {}, {});
    const auto& v = list.vertices();
    EXPECT_NEAR(v[1].position.x, 0.0f, 1e-4); // (10, 0) turns to (0, 10)
    EXPECT_NEAR(v[1].position.y, 10.0f, 1e-4);
    EXPECT_NEAR(Area(list), 20.0f, 1e-3);
}

TEST(DrawList, NineSliceKeepsCornersAndShrinksBordersThatDoNotFit) {
    auto tex = MakeTexture(40, 40);
    const Borders border{10, 10, 10, 10};
    const UvRect uv{};
    {
        DrawList list;
        // The 4 x 4 grid is stored row by row from the bottom, so v[1] starts the second column,
        // v[4] the second row and v[8] the third. A border of 10 texels at scale 2 is 20 wide on
        // screen but 10 / 40 = 0.25 in uv; with v running down, the lower border ends at 1 - 0.25
        // = 0.75.
        list.AddNineSlice(tex.get(), {0, 0, 200, 100}, uv, border, 2.0f, {});
        const auto& v = list.vertices();
        ASSERT_EQ(v.size(), 16u);
        EXPECT_EQ(list.triangleCount(), 18);
        // second column / row of the grid sit one scaled border in
        EXPECT_FLOAT_EQ(v[1].position.x, 20.0f);
        EXPECT_FLOAT_EQ(v[2].position.x, 180.0f);
        EXPECT_FLOAT_EQ(v[4].position.y, 20.0f);
        EXPECT_FLOAT_EQ(v[8].position.y, 80.0f);
        EXPECT_FLOAT_EQ(v[1].uv.x, 0.25f);
        EXPECT_FLOAT_EQ(v[4].uv.y, 0.75f);
        EXPECT_NEAR(Area(list), 200.0f * 100.0f, 0.5f);
    }
    {
        DrawList list;
        list.AddNineSlice(tex.get(), {0, 0, 30, 100}, uv, border, 2.0f, {}, /*fillCenter=*/false);
        const auto& v = list.vertices();
        EXPECT_FLOAT_EQ(v[1].position.x, 15.0f); // 20 + 20 > 30: both shrink to half the width
        EXPECT_FLOAT_EQ(v[2].position.x, 15.0f);
        // Without the centre, 8 of the 9 cells remain. The middle column has no width, yet its top
        // and bottom cells still count.
        EXPECT_EQ(list.triangleCount(), 16);
    }
}

TEST(DrawList, RadialFillCoversItsShareOfTheRect) {
    struct Case {
        float amount;
        RadialOrigin origin;
        bool clockwise;
        float share; // of the rect's area
    };
    // Amounts outside 0 to 1 are clamped: -1 draws nothing and 3 fills the whole rect.
    const Case cases[] = {
        {0.0f, RadialOrigin::Bottom, true, 0.0f},      {-1.0f, RadialOrigin::Bottom, true, 0.0f},
        {0.25f, RadialOrigin::Bottom, true, 0.25f},    {0.5f, RadialOrigin::Top, false, 0.5f},
        {0.125f, RadialOrigin::Right, true, 0.125f},   {0.7f, RadialOrigin::Left, true, 0.7f},
        {0.999f, RadialOrigin::Bottom, false, 0.999f}, {1.0f, RadialOrigin::Bottom, true, 1.0f},
        {3.0f, RadialOrigin::Bottom, true, 1.0f},
    };
    // A square, where the swept area is exactly proportional to the angle at
    // multiples of an eighth of a turn; other amounts are checked by bounds below.
    for (const Case& c : cases) {
        DrawList list;
        list.AddRadialFill(nullptr, {0, 0, 100, 100}, {}, c.amount, c.origin, c.clockwise, {});
        const float share = Area(list) / 10000.0f;
        // Between eighths the area follows the tangent of the angle, not the angle. For 0.7, or
        // 5.6 eighths, the last part runs 27 degrees from a corner towards the middle of an edge
        // and covers 1 - tan(18°) = 0.675 of its eighth instead of 0.6, so the share is about
        // 0.709.
        if (c.share == 0.0f || c.share == 1.0f || std::fmod(c.share * 8, 1.0f) == 0.0f)
            EXPECT_NEAR(share, c.share, 1e-3) << c.amount;
        else
            EXPECT_NEAR(share, c.share, 0.1) << c.amount;
    }
}

TEST(DrawList, RadialFillStartsAtItsOriginAndTurnsTheAskedWay) {
    // A quarter from the bottom edge, clockwise on a y-up screen, covers the
    // bottom-left quadrant; counter-clockwise the bottom-right one.
    for (bool clockwise : {true, false}) {
        DrawList list;
        list.AddRadialFill(nullptr, {0, 0, 100, 100}, {}, 0.25f, RadialOrigin::Bottom, clockwise, {});
        float sx = 0;
        for (const auto& v : list.vertices())
            sx += v.position.x;
        // Vertices on the vertical centre line have x = 50 and do not shift the mean, so the side
        // is decided by those off the line.
        const float meanX = sx / static_cast<float>(list.vertices().size());
        if (clockwise)
            EXPECT_LT(meanX, 50.0f);
        else
            EXPECT_GT(meanX, 50.0f);
        // uv follows position: the centre of the rect is the centre of the picture
        EXPECT_EQ(list.vertices()[0].uv, glm::vec2(0.5f, 0.5f));
    }
}

TEST(Texture, BleedingColoursOnlyTransparentNeighboursOfVisiblePixels) {
    Image img(3, 1);
    // One visible pixel between two transparent black ones. Its colour spreads to them while their
    // alpha stays 0, so filtering across the edge does not mix in black.
    img.rgba = {0, 0, 0, 0, 200, 100, 50, 255, 0, 0, 0, 0};
    Image far(4, 1);
    far.rgba = {200, 100, 50, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto t = Texture::Create(img);
    auto f = Texture::Create(far);
    const uint8_t* left = t->image().pixel(0, 0);
    EXPECT_EQ((std::array<int, 4>{left[0], left[1], left[2], left[3]}),
              (std::array<int, 4>{200, 100, 50, 0}));
    const uint8_t* beyond = f->image().pixel(2, 0);
    EXPECT_EQ(beyond[0], 0); // two pixels away: untouched
    // The same image with bleeding switched off keeps its black neighbour.
    auto raw = Texture::Create(img, {FilterMode::Point, false});
    EXPECT_EQ(raw->image().pixel(0, 0)[0], 0);
    EXPECT_FALSE(t->opaque());
    Image solid(2, 2);
    // Sets the alpha byte of each pixel, at offsets 3, 7, 11 and 15; opaque() depends on alpha and
    // not on colour.
    for (size_t i = 3; i < solid.rgba.size(); i += 4)
        solid.rgba[i] = 255;
    EXPECT_TRUE(Texture::Create(solid)->opaque());
}
