/*
 * Checks president pictures and the part rigs behind them, both taken from an art library built on
 * the fixture's catalogue. Pictures are fetched by ids such as president/alba/0/icon and compared
 * by pixel values, while a rig's parts are checked against the bones and pictures they name. Every
 * test builds its own library, so none depends on what another has drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "art_fixture.h"
#include "content/art/ArtLibrary.h"

using content::art::ArtLibrary;
using content::art::PresidentRig;
using content::art::UnknownArtId;

namespace {

// Mean absolute difference over all channels, 0..255.
double Difference(const engine::Image& a, const engine::Image& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // The size checks above record a failure but do not stop the function, so this return keeps
    // the loop from reading past the shorter buffer.
    if (a.rgba.size() != b.rgba.size()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    // Averaging over the channels dilutes local changes: pictures that differ by 48 in one of four
    // channels at every pixel score 48 / 4 = 12.
    return sum / a.rgba.size();
}

} // namespace

TEST(PresidentArt, NeighbouringLevelsLookClearlyDifferent) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    // Nine pairs are compared, 0 with 1 up to 8 with 9.
    for (int level = 0; level + 1 < 10; ++level) {
        SCOPED_TRACE(level);
        std::string a = "president/alba/" + std::to_string(level),
                    b = "president/alba/" + std::to_string(level + 1);
        EXPECT_GT(Difference(lib.Get(a + "/icon"), lib.Get(b + "/icon")), 12.0);
    }
    // The same level of two nations is not the same person either.
    EXPECT_GT(Difference(lib.Get("president/alba/0/icon"), lib.Get("president/brisa/0/icon")), 12.0);
}

TEST(PresidentArt, RigPlacesEveryPartOnAKnownBone) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    for (int level : {0, 5, 9}) {
        SCOPED_TRACE(level);
        const PresidentRig& rig = lib.Rig("alba", level);
        ASSERT_NE(rig.Bone("root"), nullptr);
        ASSERT_NE(rig.Bone("body"), nullptr);
        const auto* head = rig.Bone("head");
        ASSERT_NE(head, nullptr);
        EXPECT_GT(head->y, 0) << "the neck is above the feet";
        std::set<std::string> names;
        // Starting at -1 lets the first part have order 0; after that an equal order fails as well
        // as a smaller one.
        int lastOrder = -1;
        for (const auto& part : rig.parts) {
            SCOPED_TRACE(part.name);
            EXPECT_TRUE(names.insert(part.name).second) << "part listed twice";
            EXPECT_GT(part.order, lastOrder) << "parts are listed in draw order";
            lastOrder = part.order;
            const auto* bone = rig.Bone(part.bone);
            ASSERT_NE(bone, nullptr);
            const engine::Image& img = lib.Get(part.image);
            EXPECT_EQ(img.width, part.width);
            EXPECT_EQ(img.height, part.height);
            // The pivot fractions point at the bone from the image's bottom-left.
            EXPECT_NEAR(part.left + part.pivotX * part.width, bone->x, 0.01);
            // Here y grows upwards, so top - height is the bottom edge. With top 10, height 8 and
            // pivotY 0.25 the bone must be at 2 + 2 = 4.
            EXPECT_NEAR(part.top - part.height + part.pivotY * part.height, bone->y, 0.01);
            // The closed eyes are the one part that starts hidden; showing both eye parts at once
            // would draw them over each other.
            EXPECT_EQ(part.visible, part.name != "eyes_closed");
        }
        for (const char* needed : {"body", "head", "eyes_open", "eyes_closed", "mouth", "hair"})
            EXPECT_TRUE(names.count(needed)) << needed;
        // Body and face parts sit around the figure: the head above the body.
        EXPECT_GT(rig.Find("head")->top, rig.Find("body")->top);
        EXPECT_GT(rig.height, 0);
    }
}

TEST(PresidentArt, GrandeurGrowsAlongTheChain) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    const PresidentRig& first = lib.Rig("alba", 0);
    const PresidentRig& last = lib.Rig("alba", 9);
    EXPECT_EQ(first.Find("hat"), nullptr);
    EXPECT_EQ(first.Find("cape"), nullptr);
    EXPECT_NE(last.Find("hat"), nullptr) << "the last president is crowned";
    EXPECT_NE(last.Find("cape"), nullptr);
    EXPECT_GT(last.height, first.height);
    // The icon frame colour changes with the tier: compare a corner of the frame.
    const engine::Image& a = lib.Get("president/alba/0/icon");
    const engine::Image& b = lib.Get("president/alba/9/icon");
    const uint8_t* pa = a.pixel(a.width / 2, 6);
    const uint8_t* pb = b.pixel(b.width / 2, 6);
    // Red, green and blue differences are added and alpha is left out: differences of 20, 50 and
    // 20 give 90, which passes.
    EXPECT_GT(std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]), 60);
}

TEST(PresidentArt, BlinkChangesOnlyTheEyes) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    const engine::Image& open = lib.Get("president/alba/2/pose");
    const engine::Image& closed = lib.Get("president/alba/2/pose_blink");
    ASSERT_EQ(open.width, closed.width);
    ASSERT_EQ(open.height, closed.height);
    // Rows that differ lie within the eye band of the head part.
    const PresidentRig& rig = lib.Rig("alba", 2);
    const auto* eyes = rig.Find("eyes_open");
    ASSERT_NE(eyes, nullptr);
    float top = 0;
    for (const auto& p : rig.parts)
        top = std::max(top, p.top);
    // Rig heights grow upwards and image rows downwards, so the row is the distance from the
    // figure's highest part. With top 100, eyes top 80 and eye height 5, the allowed rows are 18
    // to 29.
    int eyeTop = static_cast<int>(top - eyes->top) - 2, eyeBottom = eyeTop + eyes->height + 6;
    int changedRows = 0;
    for (int y = 0; y < open.height; ++y) {
        bool same = true;
        // One differing pixel settles the row, so the scan stops there.
        for (int x = 0; x < open.width && same; ++x)
            for (int c = 0; c < 4; ++c)
                same = same && open.pixel(x, y)[c] == closed.pixel(x, y)[c];
        if (!same) {
            ++changedRows;
            EXPECT_GE(y, eyeTop);
            EXPECT_LE(y, eyeBottom);
        }
    }
    // Without this, two identical pictures would pass, since the band checks run just for rows
    // that differ.
    EXPECT_GT(changedRows, 0);
}

TEST(PresidentArt, RigOfAnUnknownPresidentFails) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    EXPECT_THROW(lib.Rig("gaul", 0), UnknownArtId);
    // Levels run from 0 to 9, so 10 and -1 are the nearest values outside the chain.
    EXPECT_THROW(lib.Rig("alba", 10), UnknownArtId);
    EXPECT_THROW(lib.Rig("alba", -1), UnknownArtId);
}
