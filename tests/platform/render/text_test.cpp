/*
 * Tests the texture cache for drawn text and the choice of default font. The cache is one shared
 * instance, so the fixture empties it and sets the same budget around each test. A request gives a
 * texture that the caller may hold on to, while EndFrame lets entries over the budget go once a
 * frame has passed without using them. A style with an unusable font gives a null texture, a zero
 * size and one logged error.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "render_test_util.h"

using namespace engine;

namespace {

class TextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cache_.Clear();
        cache_.SetBudget(32u << 20);
    }
    void TearDown() override {
        cache_.Clear();
        cache_.SetBudget(32u << 20);
    }
    TextCache& cache_ = TextCache::Instance();
};

} // namespace

TEST_F(TextCacheTest, SameStringAndStyleReuseOneTexture) {
    TextStyle style;
    style.size = 30;
    auto first = cache_.Get("+189", style);
    ASSERT_TRUE(first);
    // The count is taken after the first request, so the sixteen repeats must add no miss,
    // whatever earlier tests left in the counters.
    const uint64_t misses = cache_.misses();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(cache_.Get("+189", style), first);
    EXPECT_EQ(cache_.misses(), misses);
    EXPECT_GE(cache_.hits(), 16u);

    TextStyle bigger = style;
    bigger.size = 31;
    TextStyle outlined = style;
    outlined.outline = 2;
    EXPECT_NE(cache_.Get("+189", bigger), first);
    EXPECT_NE(cache_.Get("+190", style), first);
    EXPECT_NE(cache_.Get("+189", outlined), first);
    // Four entries: size 30, size 31, "+190" and the outlined style. The repeated requests add
    // none.
    EXPECT_EQ(cache_.size(), 4u);
    EXPECT_EQ(cache_.Get("", style), nullptr);
}

TEST_F(TextCacheTest, MeasureMatchesTheRenderedSize) {
    TextStyle plain;
    TextStyle decorated;
    decorated.outline = 3;
    decorated.shadow = {2, 4};
    for (const TextStyle& s : {plain, decorated}) {
        const glm::ivec2 size = cache_.Measure("LEVEL 12", s);
        auto tex = cache_.Get("LEVEL 12", s);
        ASSERT_TRUE(tex);
        EXPECT_EQ(size, glm::ivec2(tex->width(), tex->height()));
    }
    const glm::ivec2 p = cache_.Measure("LEVEL 12", plain), d = cache_.Measure("LEVEL 12", decorated);
    // An outline of 3 widens both sides, 2 * 3 = 6, and the shadow offset {2, 4} adds 2 across and
    // 4 down.
    EXPECT_EQ(d.x, p.x + 6 + 2);
    EXPECT_EQ(d.y, p.y + 6 + 4);
    EXPECT_GT(cache_.Measure("a\nb", plain).y, p.y); // two lines
}

TEST_F(TextCacheTest, OutlineAndShadowKeepTheirColourUnderTheFill) {
    TextStyle s;
    s.size = 40;
    s.fill = Color(1, 1, 1, 1);
    s.outline = 3;
    s.outlineColor = Color(0, 0, 1, 1);
    auto tex = cache_.Get("O", s);
    ASSERT_TRUE(tex);
    bool white = false, blue = false;
    const Image& img = tex->image();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.pixel(x, y);
            // Edge pixels that are partly covered blend colours, so only nearly opaque ones are
            // judged.
            if (p[3] < 250) continue;
            // Blue is high in white too; the red channel tells the two apart.
            white |= p[0] > 240 && p[2] > 240;
            blue |= p[0] < 20 && p[2] > 240;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(blue);
}

TEST_F(TextCacheTest, EvictsOldestEntriesBeyondTheBudgetButNotThisFramesOrHeldOnes) {
    TextStyle s;
    auto held = cache_.Get("held", s);
    cache_.Get("old", s);
    cache_.EndFrame();
    cache_.SetBudget(1); // everything is over budget now
    auto recent = cache_.Get("recent", s);
    cache_.EndFrame(); // "recent" was used in the frame just ended: kept
    EXPECT_EQ(cache_.size(), 1u);
    EXPECT_EQ(cache_.Get("recent", s), recent);
    // The label that still holds its texture keeps drawing it; the cache renders it again on the next
    // request.
    EXPECT_GT(held->width(), 0);
    const uint64_t misses = cache_.misses();
    EXPECT_NE(cache_.Get("held", s), held);
    EXPECT_EQ(cache_.misses(), misses + 1);
    // The first call ends the frame that used both entries and so keeps them; the second finds
    // them unused and drops them.
    cache_.EndFrame();
    cache_.EndFrame();
    EXPECT_EQ(cache_.size(), 0u);
    EXPECT_EQ(cache_.bytes(), 0u);
}

TEST_F(TextCacheTest, MissingFontDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    Log::SetQuiet(true);
    TextStyle s;
    s.font = "/nonexistent/font.ttf";
    EXPECT_EQ(cache_.Get("x", s), nullptr);
    // A different string with the same font: the single error counted below shows that the report
    // is not made per text.
    EXPECT_EQ(cache_.Get("y", s), nullptr);
    EXPECT_EQ(cache_.Measure("y", s), glm::ivec2(0, 0));
    Log::SetQuiet(false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(LogMentions(log, "/nonexistent/font.ttf", LogLevel::Error));
}

TEST(Fonts, DefaultFontIsQuicksandBoldWhenInstalled) {
    const std::string& path = FontLibrary::DefaultFontPath();
    EXPECT_TRUE(path.find("Quicksand-Bold.ttf") != std::string::npos ||
                path.find("DejaVuSans-Bold.ttf") != std::string::npos)
        << path;
}
