#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "art_fixture.h"
#include "content/art/ArtLibrary.h"
#include "content/art/Paint.h"

using content::art::ArtLibrary;
using content::art::UnknownArtId;

namespace {

// Small scale: the tests look at structure and pixels, not at detail.
constexpr double kScale = 0.25;

size_t OpaquePixels(const engine::Image& img) {
    size_t n = 0;
    // Alpha is the fourth byte of each pixel. Faint pixels count as well: anything above zero is
    // enough.
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        n += img.rgba[i] > 0;
    return n;
}

} // namespace

TEST(ArtLibrary, EveryIdOfTheCatalogDrawsSomething) {
    ArtLibrary lib(art_test::Catalog(), kScale);
    auto ids = lib.Ids();
    // Spot-check that the list covers every family the game asks for.
    for (const char* expected : {"theme/alba/icon", "president/alba/9/icon", "president/alba/9/part/hat",
                                 "president/brisa/0/pose_blink", "area/alba/1/bg", "area/brisa/0/tile_glow",
                                 "area/alba/0/logo", "plate/2", "fx/star", "curtain/right", "map/background",
                                 "daily/coins5", "quest/greed", "ui/button/green/disable", "ui/icon/income"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), expected), ids.end()) << expected;
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(lib.Has(id));
        const engine::Image& img = lib.Get(id);
        ASSERT_FALSE(img.empty());
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.width) * img.height * 4);
        // More than one pixel in fifty must be visible. A tile at this scale is 58 x 58 = 3364
        // pixels, so it needs over 67.
        EXPECT_GT(OpaquePixels(img), img.rgba.size() / 4 / 50) << "almost nothing drawn";
    }
}

TEST(ArtLibrary, SameIdGivesTheSamePixelsAndIsDrawnOnce) {
    ArtLibrary a(art_test::Catalog(), kScale), b(art_test::Catalog(), kScale);
    for (const char* id : {"president/alba/3/icon", "president/alba/7/part/body", "area/alba/1/bg",
                           "area/alba/0/logo", "theme/brisa/icon", "ui/panel", "daily/gift"}) {
        SCOPED_TRACE(id);
        const engine::Image& first = a.Get(id);
        // The addresses are compared, not the pixels: an equal picture drawn a second time would
        // fail here.
        EXPECT_EQ(&first, &a.Get(id)) << "second request must come from the cache";
        // A separate library must reach the same pixels, so drawing may not depend on what was
        // drawn before or on unseeded chance.
        EXPECT_EQ(first.rgba, b.Get(id).rgba);
        EXPECT_EQ(first.rgba, a.Render(id).rgba);
    }
}

TEST(ArtLibrary, UnknownIdsFailWithAMessageThatQuotesThem) {
    ArtLibrary lib(art_test::Catalog(), kScale);
    // The list mixes malformed ids with well-formed ones that point outside the catalog: alba has
    // presidents 0 to 9 and areas 0 and 1. A part can also exist for one president and not
    // another, as the hat does for 9 but not for 0.
    for (const char* id : {"",
                           "nothing",
                           "theme/gaul/icon",
                           "theme/alba/flag",
                           "president/alba/10/icon",
                           "president/alba/-1/icon",
                           "president/alba/x/icon",
                           "president/alba/0/part/wings",
                           "president/alba/0/part/hat",
                           "area/alba/2/bg",
                           "area/alba/0/sky",
                           "plate/-1",
                           "plate/99",
                           "fx/laser",
                           "curtain/middle",
                           "ui/button/teal/active",
                           "ui/icon/",
                           "daily/../../etc/passwd",
                           "quest/",
                           "area//0/bg",
                           "theme/alba/icon/extra"}) {
        SCOPED_TRACE(id);
        // Asking is allowed for any text and answers false; only Get throws.
        EXPECT_FALSE(lib.Has(id));
        try {
            lib.Get(id);
            ADD_FAILURE() << "no error";
        } catch (const UnknownArtId& e) {
            EXPECT_EQ(e.id(), id);
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + id + "\""), std::string::npos)
                << e.what();
        }
    }
    // Failed requests must not leave empty entries in the cache.
    EXPECT_EQ(lib.cachedCount(), 0u);
}

TEST(ArtLibrary, ImagesAreStraightAlpha) {
    // The glow is pure white fading out: un-premultiplied, every visible pixel
    // stays white however transparent it is.
    ArtLibrary lib(art_test::Catalog(), 1.0);
    const engine::Image& glow = lib.Get("fx/glow");
    int checked = 0;
    // The walk goes from the centre to the right edge along the middle row, through the whole
    // fade.
    for (int x = glow.width / 2; x < glow.width; ++x) {
        const uint8_t* p = glow.pixel(x, glow.height / 2);
        // Nearly clear pixels are skipped because rounding distorts their colour, nearly solid
        // ones because both ways of storing look alike there. In between the difference is plain:
        // white at alpha 128 would be stored as 128 if premultiplied, far below 245.
        if (p[3] > 8 && p[3] < 250) {
            EXPECT_GE(p[0], 245) << "x " << x << " alpha " << int(p[3]);
            EXPECT_GE(p[1], 245);
            EXPECT_GE(p[2], 245);
            ++checked;
        }
    }
    // Without this the test would pass on a picture in which no pixel met the condition.
    EXPECT_GT(checked, 20);
}

TEST(ArtLibrary, SizesFollowTheScale) {
    ArtLibrary full(art_test::Catalog(), 1.0), half(art_test::Catalog(), 0.5);
    struct Case {
        const char* id;
        int w, h;
    };
    for (const Case& c : {Case{"area/alba/0/board", 1000, 1320}, Case{"area/alba/0/tile", 232, 232},
                          Case{"president/alba/0/icon", 256, 256}, Case{"plate/0", 230, 96},
                          Case{"curtain/left", 540, 1920}, Case{"ui/coin", 128, 128}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(full.Get(c.id).width, c.w);
        EXPECT_EQ(full.Get(c.id).height, c.h);
        EXPECT_EQ(half.Get(c.id).width, c.w / 2);
        EXPECT_EQ(half.Get(c.id).height, c.h / 2);
    }
    EXPECT_THROW(ArtLibrary(art_test::Catalog(), 0.0), std::invalid_argument);
}

// A scene background (and the soft glow and rays) is drawn at most at the
// 540x960 scale and stretched on a larger screen: a large screen gets the
// very pixels a 540-wide one draws.
TEST(ArtLibrary, BackgroundsStopAtTheirScale) {
    ArtLibrary full(art_test::Catalog(), 1.0), half(art_test::Catalog(), 0.5),
        small(art_test::Catalog(), 0.25);
    const std::string bg = "area/alba/0/bg";
    EXPECT_EQ(full.ScaleOf(bg), ArtLibrary::kBackgroundScale);
    EXPECT_EQ(full.ScaleOf("area/alba/0/board"), 1.0);
    for (const char* soft : {"fx/rays", "fx/glow"}) {
        EXPECT_EQ(full.ScaleOf(soft), ArtLibrary::kBackgroundScale) << soft;
        EXPECT_EQ(full.Get(soft).width, half.Get(soft).width) << soft;
    }
    EXPECT_EQ(full.ScaleOf("fx/ring"), 1.0);
    EXPECT_EQ(small.ScaleOf(bg), 0.25);
    EXPECT_EQ(full.Get(bg).width, 540);
    EXPECT_EQ(full.Get(bg).height, 960);
    EXPECT_EQ(small.Get(bg).width, 270);
    EXPECT_TRUE(full.Get(bg).rgba == half.Get(bg).rgba);
    EXPECT_EQ(full.Render(bg).width, 540);
    EXPECT_THROW(full.ScaleOf("area/alba/9/bg"), UnknownArtId);
}

// The canvas hands its pixels over where they were drawn, converted to
// straight alpha exactly as a copy of them would be.
TEST(ArtCanvas, TakeImageConvertsInPlaceToTheSamePixels) {
    content::art::Canvas canvas(37, 23, 1.0);
    cairo_t* cr = canvas.cr();
    cairo_rectangle(cr, 0, 0, 10, 23);
    cairo_set_source_rgb(cr, 0.9, 0.3, 0.1);
    cairo_fill(cr);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(8, 0, 30, 0);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.2, 0.6, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 1.0, 1.0, 0.4, 0.05);
    cairo_arc(cr, 20, 11, 10, 0, 6.3);
    cairo_set_source(cr, ramp);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
    const engine::Image copy = canvas.ToImage();
    const unsigned char* drawnAt = cairo_image_surface_get_data(canvas.surface());
    const engine::Image taken = canvas.TakeImage();
    EXPECT_EQ(taken.rgba.data(), drawnAt);
    ASSERT_EQ(taken.width, 37);
    ASSERT_EQ(taken.height, 23);
    EXPECT_TRUE(taken.rgba == copy.rgba);
    size_t translucent = 0, clear = 0;
    for (size_t i = 3; i < taken.rgba.size(); i += 4) {
        translucent += taken.rgba[i] > 0 && taken.rgba[i] < 255;
        clear += taken.rgba[i] == 0;
    }
    EXPECT_GT(translucent, 20u);
    EXPECT_GT(clear, 20u);
}

TEST(ArtLibrary, NineSliceBordersFitTheirImages) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    int nineSlices = 0;
    for (const auto& id : lib.Ids()) {
        auto b = lib.Border(id);
        if (!b) continue;
        ++nineSlices;
        SCOPED_TRACE(id);
        const engine::Image& img = lib.Get(id);
        EXPECT_GT(b->left, 0);
        EXPECT_GT(b->top, 0);
        // Across, at least one column must remain between the borders. Down, the borders may use
        // up the full height, hence the looser check on the next line.
        EXPECT_LT(b->left + b->right, img.width) << "no middle column left to stretch";
        EXPECT_LE(b->top + b->bottom, img.height);
    }
    EXPECT_GE(nineSlices, 6); // panels, ribbons, buttons, bars, tooltip, pill
    EXPECT_TRUE(lib.Border("theme/alba/ribbon").has_value());
    EXPECT_FALSE(lib.Border("ui/coin").has_value());
    // For an unknown id Border gives no value, where Get would throw.
    EXPECT_FALSE(lib.Border("theme/gaul/ribbon").has_value());
    // Borders are in pixels of the scaled picture, so the one at half scale is half as wide.
    EXPECT_EQ(lib.Border("ui/panel")->left * 2,
              ArtLibrary(art_test::Catalog(), 1.0).Border("ui/panel")->left);
}

TEST(ArtLibrary, PrefetchKeepsTheSamePicturesGetWouldDraw) {
    const std::vector<std::string> ids = {"president/alba/1/pose",
                                          "president/alba/1/part/head",
                                          "president/alba/4/icon",
                                          "area/alba/0/bg",
                                          "area/alba/0/tile",
                                          "plate/1",
                                          "ui/coin",
                                          "ui/coin"};
    ArtLibrary ahead(art_test::Catalog(), kScale), plain(art_test::Catalog(), kScale);
    // The list has eight entries but seven different ids; the repeated coin must do no harm.
    ahead.Prefetch(ids, 4);
    size_t kept = ahead.cachedCount();
    EXPECT_GE(kept, 6u);
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ahead.Get(id).rgba, plain.Get(id).rgba);
    }
    ahead.Prefetch(ids); // all kept already: draws nothing more
    // An unknown id anywhere in the list stops the prefetch before it draws.
    ArtLibrary fresh(art_test::Catalog(), kScale);
    // The first id is good and the second is not, as alba has no area 9. The count of zero below
    // shows that the ids are checked before the first picture is drawn.
    EXPECT_THROW(fresh.Prefetch({"area/alba/0/bg", "area/alba/9/bg"}), UnknownArtId);
    EXPECT_EQ(fresh.cachedCount(), 0u);
}

// With a budget the library keeps the most recently asked for within it, drops
// the rest (figures too) and draws them again with the same pixels; Take hands a
// kept picture over instead of copying it.
TEST(ArtLibrary, ABudgetKeepsTheRecentPicturesAndTakeHandsThemOver) {
    ArtLibrary lib(art_test::Catalog(), kScale), plain(art_test::Catalog(), kScale);
    const size_t bg = lib.Get("area/alba/0/bg").rgba.size();
    // At this scale a background is 270 x 480 pixels of four bytes, 518400 bytes, so the budget
    // holds two of them.
    lib.SetBudget(bg * 2);
    EXPECT_EQ(lib.cachedBytes(), bg);
    for (const char* id : {"area/alba/1/bg", "area/brisa/0/bg", "president/alba/3/part/head",
                           "president/alba/5/pose", "map/background"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(lib.Get(id).rgba, plain.Get(id).rgba);
        // A single picture larger than the budget is still kept, so the limit is the larger of the
        // two sizes. The id was asked for just before, so asking again for its size does not push
        // anything out.
        EXPECT_LE(lib.cachedBytes(), std::max(lib.budget(), lib.Get(id).rgba.size()));
    }
    EXPECT_EQ(lib.Get("area/alba/0/bg").rgba, plain.Get("area/alba/0/bg").rgba);

    // The one just drawn stays whatever its size.
    lib.SetBudget(1);
    EXPECT_EQ(lib.cachedCount(), 1u);
    const size_t before = lib.cachedBytes();
    const engine::Image taken = lib.Take("area/alba/0/bg");
    EXPECT_EQ(taken.rgba, plain.Get("area/alba/0/bg").rgba);
    // The taken picture leaves the cache and its bytes leave the total, which comes to zero here
    // as it was the only one kept.
    EXPECT_EQ(lib.cachedBytes(), before - taken.rgba.size());
    // Not kept: drawn afresh.
    EXPECT_EQ(lib.Take("president/alba/2/pose").rgba, plain.Get("president/alba/2/pose").rgba);
    EXPECT_EQ(lib.Take("president/alba/2/part/head").rgba, plain.Get("president/alba/2/part/head").rgba);
}

// What a Prefetch drew stays, whatever the budget, until it is asked for once:
// drawn ahead for the first screen, it must not be let go before that screen
// takes it. Asked for, it is kept and let go like any other.
TEST(ArtLibrary, APrefetchOutlivesTheBudgetUntilAskedFor) {
    ArtLibrary lib(art_test::Catalog(), kScale), plain(art_test::Catalog(), kScale);
    lib.SetBudget(1);
    lib.Prefetch({"area/alba/0/bg", "area/alba/0/tile", "president/alba/4/pose"}, 2);
    lib.Get("plate/0");
    EXPECT_EQ(lib.cachedCount(), 4u);
    EXPECT_EQ(lib.Get("area/alba/0/bg").rgba, plain.Get("area/alba/0/bg").rgba);
    EXPECT_EQ(lib.Rig("alba", 4).parts.size(), plain.Rig("alba", 4).parts.size());
    lib.Get("plate/1");
    EXPECT_EQ(lib.cachedCount(), 2u); // the one just drawn, and the tile nobody asked for
    const size_t tile = lib.Take("area/alba/0/tile").rgba.size();
    EXPECT_EQ(tile, plain.Get("area/alba/0/tile").rgba.size());
    lib.ReleaseDownTo(0);
    EXPECT_EQ(lib.cachedCount(), 0u);
}

// Letting go down to a size keeps the most recently asked for within it, down
// to nothing at zero, and leaves the budget as it was; what went is drawn
// again with the same pixels.
TEST(ArtLibrary, ReleaseDownToKeepsTheMostRecentWithinTheSize) {
    ArtLibrary lib(art_test::Catalog(), kScale), plain(art_test::Catalog(), kScale);
    const size_t tile = lib.Get("area/alba/0/tile").rgba.size();
    lib.Get("president/alba/4/pose");
    // The background is asked for last on purpose: it is the most recent and must be the one that
    // stays.
    lib.Get("area/alba/0/bg");
    // The size comes from the other library, so that measuring does not change the order of
    // requests in the one under test.
    const size_t bg = plain.Get("area/alba/0/bg").rgba.size();
    lib.SetBudget(0);
    lib.ReleaseDownTo(bg);
    // A picture that fits the size exactly stays.
    EXPECT_EQ(lib.cachedBytes(), bg);
    EXPECT_EQ(lib.cachedCount(), 1u);
    EXPECT_EQ(lib.budget(), 0u);
    // This goes further than a budget of zero, which had left the last picture in place: releasing
    // down to zero drops that one too.
    lib.ReleaseDownTo(0);
    EXPECT_EQ(lib.cachedCount(), 0u);
    EXPECT_EQ(lib.cachedBytes(), 0u);
    EXPECT_EQ(lib.Get("area/alba/0/tile").rgba.size(), tile);
    EXPECT_EQ(lib.Get("president/alba/4/pose").rgba, plain.Get("president/alba/4/pose").rgba);
}
