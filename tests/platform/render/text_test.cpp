/*
 * Checks text rendering from layout to cached texture. The cache tests share one process-wide
 * cache, which their fixture empties and gives a fixed budget around each test so that counts of
 * entries, hits and misses can be trusted to start alike. The layout tests then compare line
 * breaks, measured size and rendered pixels for the same string and style, and fitting is checked
 * by the scale and line breaks it returns. The last test accepts either of two default fonts.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "render_test_util.h"
#include "text_coverage.h"

using namespace engine;

namespace {

class TextCacheTest : public ::testing::Test {
  protected:
    // The budget is 32 shifted by 20 bits, 33554432 bytes, far more than these short strings need,
    // so nothing is evicted for size unless a test lowers it.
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
    // The misses are compared with this count and not with a fixed number, so only the requests
    // that follow matter.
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
    // One entry each for the first string, the larger size, the other text and the outlined style.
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
    // The outline adds its 3 px on both sides, 6 in all, and the shadow adds its offset once: 2 px
    // across and 4 px down.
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
            // Only nearly opaque pixels count, since blended edges would show mixtures of both
            // colours.
            if (p[3] < 250) continue;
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
    // Ends the frame that used "held" and "old" while the budget is still large, so both are from
    // an earlier frame when the budget drops.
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
    // The old texture is still alive through this test's pointer, so the new one cannot have the
    // same address and the comparison is sound.
    EXPECT_NE(cache_.Get("held", s), held);
    EXPECT_EQ(cache_.misses(), misses + 1);
    // The first call ends the frame in which both strings were used, which protects them. The
    // second ends a frame without requests, so they go too and the byte count returns to zero.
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
    EXPECT_EQ(cache_.Get("y", s), nullptr);
    EXPECT_EQ(cache_.Measure("y", s), glm::ivec2(0, 0));
    Log::SetQuiet(false);
    // Three requests with one missing path leave a single error. Quiet mode does not keep it from
    // the capture.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(LogMentions(log, "/nonexistent/font.ttf", LogLevel::Error));
}

// Lines break between words only, and the outline, the fill and the
// measured size all follow that one layout.
TEST(TextLayout, WrapsBetweenWordsWithOutlineAndFillOnTheSameLines) {
    struct Case {
        const char* text;
        int wrap;
        std::vector<std::string> lines;
    };
    // A width of 0 means no wrapping, so only the newlines in the text break it, and an empty line
    // between two newlines is kept.
    const Case cases[] = {
        {"Benedetto Corsane", 146, {"Benedetto", "Corsane"}},
        {"Leandro Pizzimonte", 146, {"Leandro", "Pizzimonte"}},
        {"Supercalifragilistic", 60, {"Supercalifragilistic"}}, // wider than the width: kept whole
        {"Gwendolyn Fernhallow Castelvanni", 400, {"Gwendolyn Fernhallow", "Castelvanni"}},
        {"one\n\ntwo", 0, {"one", "", "two"}},
        {"LEVEL 12", 0, {"LEVEL 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle s;
        s.size = 30;
        s.outline = 3;
        s.align = TextAlign::Center;
        s.wrapWidth = c.wrap;
        const TextLayout l = LayOutText(c.text, s);
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_LT(text_test::FillOutsideOutline(c.text, s), 0.01);
        auto tex = RenderText(c.text, s);
        ASSERT_TRUE(tex);
        EXPECT_EQ(glm::ivec2(tex->width(), tex->height()), TextCache::Instance().Measure(c.text, s));
        // The first line takes the line height and each further one a line skip. For "one", "" and
        // "two" that is two skips plus one height, and the 6 is the 3 px outline above and below.
        EXPECT_EQ(tex->height(), static_cast<int>(c.lines.size() - 1) * l.lineSkip + l.lineHeight + 6);
    }
}

// A text fitted to a box shrinks until it takes the lines it may.
TEST(TextLayout, FitShrinksUntilTheTextTakesItsLines) {
    TextStyle s;
    s.size = 30;
    s.outline = 3;
    const FittedText shortName = FitText("Aurelio Vantassi", s, 146, 90, 2);
    EXPECT_EQ(shortName.text, "Aurelio\nVantassi");
    EXPECT_FLOAT_EQ(shortName.scale, 1.0f);
    const FittedText longWord = FitText("Fernhallowcastelvanni", s, 200, 80, 2);
    EXPECT_EQ(longWord.text, "Fernhallowcastelvanni");
    EXPECT_LT(longWord.scale, 1.0f);
    // The layout is measured at full size, so the scale has to be applied before comparing with
    // the box.
    EXPECT_LE(LayOutText(longWord.text, s).widths[0] * longWord.scale, 200.0f);
    const FittedText threeWords = FitText("Gwendolyn Fernhallow Castelvanni", s, 180, 80, 2);
    EXPECT_EQ(std::count(threeWords.text.begin(), threeWords.text.end(), '\n'), 1);
    // No scale above the floor fits this text into 10 px, so the shrinking stops at the given
    // minimum of 0.5 and the text may still overflow.
    const FittedText floor = FitText("Gwendolyn Fernhallow Castelvanni", s, 10, 0, 1, 0.5f);
    EXPECT_FLOAT_EQ(floor.scale, 0.5f);
}

TEST(Fonts, DefaultFontIsQuicksandBoldWhenInstalled) {
    const std::string& path = FontLibrary::DefaultFontPath();
    EXPECT_TRUE(path.find("Quicksand-Bold.ttf") != std::string::npos ||
                path.find("DejaVuSans-Bold.ttf") != std::string::npos)
        << path;
}
