#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "render_test_util.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 120;
const IntRect kScreen{0, 0, kW, kH};

// A picture of w × h: a gradient, opaque inside a rim of `rim` texels that
// fades out to fully transparent at the border.
std::shared_ptr<Texture> Framed(int w, int h, int rim, uint8_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = seed;
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            p[3] = edge >= rim ? 255 : static_cast<uint8_t>(edge * 255 / std::max(1, rim));
        }
    return Texture::Create(std::move(img));
}

// Light rays: `count` wedges from the centre, fading outwards, empty between
// them and beyond the circle.
std::shared_ptr<Texture> Rays(int size, int count) {
    Image img(size, size);
    const double c = size / 2.0, pi = std::acos(-1.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::hypot(dx, dy) / c;
            const double turn = std::fmod(std::atan2(dy, dx) / (2 * pi) * count + count + 0.5, 1.0) - 0.5;
            uint8_t* p = img.pixel(x, y);
            p[0] = 255, p[1] = static_cast<uint8_t>(200 + x % 50), p[2] = static_cast<uint8_t>(y % 200);
            p[3] = r < 1 && std::abs(turn) < 0.22 ? static_cast<uint8_t>(std::lround(230 * (1 - r))) : 0;
        }
    return Texture::Create(std::move(img));
}

std::shared_ptr<Texture> Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img(w, h);
    for (int i = 0; i < w * h; ++i) {
        img.rgba[static_cast<size_t>(i) * 4] = r;
        img.rgba[static_cast<size_t>(i) * 4 + 1] = g;
        img.rgba[static_cast<size_t>(i) * 4 + 2] = b;
        img.rgba[static_cast<size_t>(i) * 4 + 3] = a;
    }
    return Texture::Create(std::move(img));
}

double Fill(const DrawList& list) {
    double sum = 0;
    for (const auto& c : list.commands())
        sum += CoveredArea(list, c, kScreen);
    return sum;
}

double FillWith(const DrawList& list, BlendMode blend) {
    double sum = 0;
    for (const auto& c : list.commands())
        if (c.blend == blend) sum += CoveredArea(list, c, kScreen);
    return sum;
}

// The layers of a busy screen in small: an opaque backdrop, a framed plate
// (opaque middle, fading rim) with framed tiles on it, translucent and
// turned pictures, a stretched opaque panel under a translucent curtain, a
// clipped picture, additive glow, and things that draw nothing.
struct Scene {
    std::shared_ptr<Texture> backdrop = Framed(kW, kH, 0, 40);
    std::shared_ptr<Texture> plate = Framed(120, 90, 6, 90);
    std::shared_ptr<Texture> tile = Framed(40, 40, 5, 160);
    std::shared_ptr<Texture> glass = Flat(8, 8, 250, 250, 255, 120);
    std::shared_ptr<Texture> clear = Flat(4, 4, 255, 0, 0, 0);
    std::shared_ptr<Texture> panel = Framed(16, 16, 0, 220);
    std::shared_ptr<Texture> rays = Rays(200, 12);

    DrawList Build(bool popup) const {
        DrawList l;
        l.AddRect(backdrop.get(), {0, 0, kW, kH}, {}, {});
        l.AddRect(plate.get(), {20, 15, 120, 90}, {}, {});
        for (int i = 0; i < 4; ++i)
            l.AddRect(tile.get(), {25.0f + 28.0f * static_cast<float>(i), 20, 40, 40}, {}, {});
        l.AddRect(glass.get(), {30, 70, 60, 20}, {}, {});
        l.AddRotatedRect(tile.get(), {100, 70, 30, 30}, {115, 85}, 0.4f, {}, {});
        l.AddRect(clear.get(), {0, 0, kW, kH}, {}, {});            // a transparent picture
        l.AddSolidRect({0, 0, kW, kH}, Color32{255, 255, 255, 0}); // a transparent curtain
        l.AddRect(tile.get(), {60, 60, 40, 40}, {}, Color32{255, 255, 255, 200});
        l.PushClip({0, 0, 50, 50});
        l.AddRect(plate.get(), {10, 10, 120, 90}, {}, {}); // mostly clipped away
        l.PopClip();
        l.AddRect(glass.get(), {5, 95, 40, 20}, {}, Color32{255, 200, 100, 255}, BlendMode::Additive);
        for (int i = 0; i < 6; ++i) // labels of two pictures side by side: they batch
            l.AddRect(i % 2 ? glass.get() : tile.get(), {50.0f + 18.0f * static_cast<float>(i), 2, 16, 10},
                      {}, {});
        if (popup) {
            // A picture stretched (sampled between its texels) that the panel hides in part.
            l.AddRect(plate.get(), {3.25f, 20.5f, 50.5f, 70.25f}, {}, {});
            l.AddSolidRect({0, 0, kW, kH}, Color32{0, 0, 30, 160});
            l.AddNineSlice(panel.get(), {15.5f, 12.25f, 129.5f, 95.5f}, {}, {4, 4, 4, 4}, 2.0f, {});
            l.AddRect(glass.get(), {40, 40, 80, 40}, {}, {});
            l.AddRect(tile.get(), {60, 30, 40, 40}, {}, {});
            // Rays behind a badge, turned and scaled up, and a second set upright.
            l.AddRotatedRect(rays.get(), {25, 5, 110, 110}, {80, 60}, 0.3f, {}, Color32{255, 210, 80, 160});
            l.AddRect(rays.get(), {-20.5f, 50.25f, 90, 90}, {}, {});
        }
        return l;
    }
};

} // namespace

TEST(FillReduction, TexturesKnowWhichRegionsAreOpaque) {
    auto t = Framed(40, 30, 4, 0);
    EXPECT_FALSE(t->opaque());
    EXPECT_FALSE(t->transparent());
    EXPECT_TRUE(t->RegionOpaque(4, 4, 36, 26));
    EXPECT_FALSE(t->RegionOpaque(3, 4, 36, 26));
    EXPECT_FALSE(t->RegionOpaque(4, 4, 37, 26));
    EXPECT_TRUE(t->RegionOpaque(10, 10, 11, 11));
    EXPECT_FALSE(t->RegionOpaque(10, 10, 10, 20)); // empty
    EXPECT_TRUE(Flat(3, 3, 0, 0, 0, 0)->transparent());
    EXPECT_TRUE(Flat(3, 3, 0, 0, 0, 255)->RegionOpaque(-5, -5, 50, 50)); // clamped to the picture

    // A large picture is answered on blocks: never "opaque" where it is not.
    auto big = Framed(1200, 900, 40, 0);
    EXPECT_TRUE(big->RegionOpaque(100, 100, 1100, 800));
    EXPECT_FALSE(big->RegionOpaque(39, 100, 1100, 800));
    EXPECT_FALSE(big->RegionOpaque(100, 100, 1100, 861));

    // New pixels, new answers.
    Image img(2, 2);
    t->Update(img);
    EXPECT_TRUE(t->transparent());
    EXPECT_FALSE(t->RegionOpaque(0, 0, 2, 2));
}

TEST(FillReduction, DropsWhatDrawsNothingAndWhatLaterOpaqueDrawsCover) {
    const Scene s;
    const DrawList built = s.Build(true);
    DrawList reduced;
    reduced.ReduceFill(built, kScreen);

    EXPECT_LT(Fill(reduced), Fill(built) * 0.6);
    for (const auto& c : reduced.commands())
        EXPECT_NE(c.texture, s.clear.get()); // the transparent picture is gone
    // The backdrop only shows round the panel's opaque middle (23.5..137 ×
    // 20.25..99.75, less a pixel inside each fractional edge).
    double backdrop = 0;
    for (const auto& c : reduced.commands())
        if (c.texture == s.backdrop.get()) {
            backdrop += CoveredArea(reduced, c, kScreen);
            EXPECT_EQ(c.blend, BlendMode::Opaque);
        }
    EXPECT_NEAR(backdrop, kW * kH - 111.0 * 76.0, 0.5);
    // The clipped plate and every tile under the panel are covered entirely;
    // the tile drawn on top of the panel keeps its opaque middle unblended.
    EXPECT_GT(FillWith(reduced, BlendMode::Opaque), 120.0 * 88.0);
    // Nothing is both kept and dropped: every index is in a command, in order.
    int next = 0;
    for (const auto& c : reduced.commands()) {
        EXPECT_EQ(c.firstIndex, next);
        next += c.indexCount;
    }
    EXPECT_EQ(next, static_cast<int>(reduced.indices().size()));
}

TEST(FillReduction, MostlyEmptyPicturesHaveASilhouetteOverEveryTexelTheyShow) {
    auto rays = Rays(200, 12);
    const Texture::Silhouette* s = rays->silhouette();
    ASSERT_NE(s, nullptr);
    EXPECT_LT(s->coverage, 0.65);
    ASSERT_EQ(s->indices.size() % 3, 0u);
    // Every texel that shows, and a texel round it, lies inside exactly one triangle.
    auto inside = [](glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        auto side = [&](glm::vec2 u, glm::vec2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
    int missed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            bool shows = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < 200 && y + dy >= 0 && y + dy < 200)
                        shows = shows || rays->image().pixel(x + dx, y + dy)[3] != 0;
            if (!shows) continue;
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            int hits = 0;
            for (size_t i = 0; i < s->indices.size(); i += 3)
                hits += inside(p, s->points[static_cast<size_t>(s->indices[i])],
                               s->points[static_cast<size_t>(s->indices[i + 1])],
                               s->points[static_cast<size_t>(s->indices[i + 2])]);
            missed += hits == 0;
        }
    EXPECT_EQ(missed, 0);
    // Nowhere covered twice (at points off every edge between whole texels).
    int twice = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const glm::vec2 p{x + 0.3713f, y + 0.6091f};
            int hits = 0;
            for (size_t i = 0; i < s->indices.size(); i += 3)
                hits += inside(p, s->points[static_cast<size_t>(s->indices[i])],
                               s->points[static_cast<size_t>(s->indices[i + 1])],
                               s->points[static_cast<size_t>(s->indices[i + 2])]);
            twice += hits > 1;
        }
    EXPECT_EQ(twice, 0);

    // Small, opaque or mostly covered pictures have none.
    EXPECT_EQ(Rays(100, 12)->silhouette(), nullptr);
    EXPECT_EQ(Flat(300, 300, 1, 2, 3, 255)->silhouette(), nullptr);
    EXPECT_EQ(Framed(300, 300, 20, 0)->silhouette(), nullptr);

    // Drawn whole, a mostly empty picture fills its silhouette only; a part of it is drawn as it is.
    DrawList l, reduced;
    l.AddRotatedRect(rays.get(), {20, 10, 100, 100}, {70, 60}, 0.7f, {}, {});
    l.AddRect(rays.get(), {0, 0, 50, 50}, {0, 0, 0.5f, 0.5f}, {});
    reduced.ReduceFill(l, kScreen);
    EXPECT_LT(Fill(reduced), Fill(l) * 0.75);
    EXPECT_GT(Fill(reduced), 2500 + 100 * 100 * 0.3);
    reduced.ReduceFill(l, kScreen, false);
    EXPECT_EQ(reduced.indices(), l.indices());
}

TEST(FillReduction, LeavesListsWithNothingToGainAlone) {
    auto glass = Flat(8, 8, 250, 250, 255, 120);
    DrawList l;
    l.AddRect(glass.get(), {10, 10, 50, 50}, {}, {});
    l.AddRotatedRect(glass.get(), {30, 30, 50, 50}, {40, 40}, 0.3f, {}, {});
    l.AddRect(glass.get(), {0, 0, 20, 20}, {}, {}, BlendMode::Additive);
    DrawList reduced;
    reduced.ReduceFill(l, kScreen);
    EXPECT_EQ(reduced.indices(), l.indices());
    ASSERT_EQ(reduced.commands().size(), l.commands().size());
    for (size_t i = 0; i < l.commands().size(); ++i)
        EXPECT_EQ(reduced.commands()[i].blend, l.commands()[i].blend);

    DrawList empty;
    reduced.ReduceFill(empty, kScreen);
    EXPECT_TRUE(reduced.empty());
}

TEST(FillReduction, JoinsRunsOfOneTextureAcrossDrawsThatDoNotOverlapThem) {
    auto a = Flat(4, 4, 255, 0, 0, 128), b = Flat(4, 4, 0, 0, 255, 128);
    DrawList l;
    for (int i = 0; i < 4; ++i) // a b a b, side by side
        l.AddRect(i % 2 ? b.get() : a.get(), {12.0f * static_cast<float>(i), 0, 10, 10}, {}, {});
    l.AddRect(b.get(), {28, 5, 10, 10}, {}, {}); // over the second a: still after it
    l.AddRect(a.get(), {0, 20, 10, 10}, {}, {}); // clear of every b: joins the a run
    l.AddRect(a.get(), {30, 8, 10, 4}, {}, {});  // over the b drawn before it: stays after them
    DrawList reduced;
    reduced.ReduceFill(l, kScreen);
    ASSERT_EQ(l.commands().size(), 5u); // the b over the a and the last two a follow their kind
    ASSERT_EQ(reduced.commands().size(), 3u);
    EXPECT_EQ(reduced.commands()[0].texture, a.get());
    EXPECT_EQ(reduced.commands()[0].indexCount, 18);
    EXPECT_EQ(reduced.commands()[1].texture, b.get());
    EXPECT_EQ(reduced.commands()[1].indexCount, 18);
    EXPECT_EQ(reduced.commands()[2].texture, a.get());
    EXPECT_EQ(reduced.commands()[2].indexCount, 6);
}

// A picture with a large opaque middle draws that middle unblended on its own;
// when a later opaque draw leaves only a strip of it showing, the strip's bit
// of middle stays in the picture's one blended run instead of costing a draw
// call, as does a small middle.
TEST(FillReduction, AMostlyHiddenOpaqueMiddleStaysInThePicturesRun) {
    auto framed = Framed(200, 200, 5, 70);
    auto cover = Flat(4, 4, 0, 0, 255, 255);
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "whole");
        DrawList l;
        l.AddRect(framed.get(), {0, 0, 200, 200}, {}, {});
        if (covered) l.AddRect(cover.get(), {20, 0, 140, 120}, {}, {});
        DrawList reduced;
        reduced.ReduceFill(l, kScreen);
        int runs = 0, opaqueRuns = 0;
        for (const auto& c : reduced.commands())
            if (c.texture == framed.get()) ++runs, opaqueRuns += c.blend == BlendMode::Opaque;
        EXPECT_EQ(runs, covered ? 1 : 2);
        EXPECT_EQ(opaqueRuns, covered ? 0 : 1);
    }
    auto small = Framed(100, 100, 5, 70); // a middle of 90 x 90 texels
    DrawList l;
    l.AddRect(small.get(), {0, 0, 100, 100}, {}, {});
    DrawList reduced;
    reduced.ReduceFill(l, kScreen);
    ASSERT_EQ(reduced.commands().size(), 1u);
    EXPECT_EQ(reduced.commands()[0].blend, BlendMode::Blend);
}

TEST(FillReduction, OpaqueDrawsHideTrianglesAndPartlyHiddenPicturesAreCutOnWholePixels) {
    auto opaque = Flat(10, 10, 0, 0, 255, 255);
    auto glass = Flat(50, 40, 250, 250, 255, 120);
    DrawList l;
    l.AddRect(glass.get(), {0, 0, 50, 40}, {}, {}); // texel for texel: may be cut
    l.AddRotatedRect(glass.get(), {20, 15, 10, 10}, {25, 20}, 0.5f, {}, {});
    l.AddRect(glass.get(), {70, 0, 75, 60}, {}, {}); // stretched: cut as well
    l.AddRect(opaque.get(), {10.5f, 5.5f, 130, 70}, {}, {});
    DrawList reduced;
    reduced.ReduceFill(l, kScreen);

    ASSERT_FALSE(reduced.commands().empty());
    EXPECT_EQ(reduced.commands().back().blend, BlendMode::Opaque);
    // The turned picture lies under the opaque one: gone. The exact and the
    // stretched one are drawn only where they show, cut on whole pixels.
    double glassFill = 0;
    for (const auto& c : reduced.commands())
        if (c.texture == glass.get()) glassFill += CoveredArea(reduced, c, kScreen);
    const double exactShows = 50.0 * 40.0 - (50.0 - 12.0) * (40.0 - 7.0);
    const double stretchedShows = 75.0 * 60.0 - (139.0 - 70.0) * (60.0 - 7.0);
    EXPECT_NEAR(glassFill, exactShows + stretchedShows, 0.5);
    for (size_t i = l.vertices().size(); i < reduced.vertices().size(); ++i) {
        const Vertex& v = reduced.vertices()[i];
        EXPECT_EQ(v.position.x, std::round(v.position.x));
        EXPECT_EQ(v.position.y, std::round(v.position.y));
    }
}

// Drawn with and without the reduction, every renderer gives the same picture.
class FillReductionPicture : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        device_ = OpenHeadless(kW, kH, GetParam());
        if (!device_) GTEST_SKIP() << "no headless renderer on this machine";
    }
    void TearDown() override {
        device_.reset();
    }
    Image Render(const DrawList& list) {
        device_->Clear(Color(0.1f, 0.2f, 0.3f, 1));
        device_->Draw(list);
        Image img = device_->ReadPixels();
        device_->Present();
        return img;
    }
    std::unique_ptr<RenderDevice> device_;
};

TEST_P(FillReductionPicture, IsTheSamePixelForPixel) {
    const Scene s;
    for (bool popup : {false, true}) {
        const DrawList built = s.Build(popup);
        DrawList reduced;
        reduced.ReduceFill(built, kScreen, !device_->isSoftware());
        ASSERT_LT(Fill(reduced), Fill(built));
        const Image a = Render(built), b = Render(reduced);
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        int worst = 0, differing = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            const int d = std::abs(a.rgba[i] - b.rgba[i]);
            worst = std::max(worst, d);
            differing += d > 0;
        }
        EXPECT_LE(worst, 1) << (popup ? "with" : "without") << " the popup, " << differing
                            << " values differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, FillReductionPicture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

// The bottom of a list drawn once into a picture and the picture drawn in its
// place: the same frame on every renderer, the prefix ending between two
// commands or inside one, and the picture's pixels read back are the prefix's.
TEST_P(FillReductionPicture, ABackdropPictureStandsInForTheBottomOfTheList) {
    const Scene s;
    const Color clear(0.1f, 0.2f, 0.3f, 1);
    for (bool popup : {false, true}) {
        const DrawList built = s.Build(popup);
        // Backdrop and plate, then two of the four tiles (one command), then up to the labels.
        for (int prefix : {12, 24, 54}) {
            SCOPED_TRACE(::testing::Message()
                         << (popup ? "with" : "without") << " the popup, prefix " << prefix);
            DrawList bottom, reducedBottom;
            bottom.AssignPrefix(built, prefix);
            ASSERT_EQ(static_cast<int>(bottom.indices().size()), prefix);
            reducedBottom.ReduceFill(bottom, kScreen, !device_->isSoftware());
            const std::shared_ptr<Texture> picture = device_->DrawToTexture(clear, reducedBottom);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width(), kW);
            EXPECT_TRUE(picture->opaque());

            DrawList over, reduced;
            over.AssignOver(picture.get(), kScreen, built, prefix);
            EXPECT_EQ(over.indices().size(), built.indices().size() - static_cast<size_t>(prefix) + 6);
            reduced.ReduceFill(over, kScreen, !device_->isSoftware());
            const Image direct = Render(built), kept = Render(reduced);
            int worst = 0;
            for (size_t i = 0; i < direct.rgba.size(); ++i)
                worst = std::max(worst, std::abs(direct.rgba[i] - kept.rgba[i]));
            EXPECT_LE(worst, 1);

            const Image onScreen = Render(bottom);
            const Image& read = picture->image();
            ASSERT_EQ(read.rgba.size(), onScreen.rgba.size());
            int worstRead = 0;
            for (size_t i = 0; i < read.rgba.size(); ++i)
                worstRead = std::max(worstRead, std::abs(read.rgba[i] - onScreen.rgba[i]));
            EXPECT_EQ(worstRead, 0);
        }
    }
}
