#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pass_test_util.h"
#include "platform/core/Application.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

using namespace engine;

namespace {

constexpr int kW = 160, kH = 200;
const IntRect kScreen{0, 0, kW, kH};

// A panel picture: a gradient body, opaque inside a rim that fades out.
std::shared_ptr<Texture> Panel(int w, int h, uint8_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / w), p[1] = static_cast<uint8_t>(y * 255 / h), p[2] = seed;
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            p[3] = edge >= 4 ? 255 : static_cast<uint8_t>(edge * 60);
        }
    return Texture::Create(std::move(img));
}

} // namespace

// Which commands are worth a picture of their own: stretched upright
// rectangles of one picture that do not overlap, large and compact enough.
TEST(Bake, FindsLargeStretchedPicturesOnly) {
    auto panel = Panel(32, 32, 10);
    const float minArea = 0.02f * kW * kH;
    struct Case {
        const char* what;
        void (*build)(DrawList&, const Texture*);
        bool bakeable;
    };
    const Case cases[] = {
        {"a stretched nine-slice",
         [](DrawList& l, const Texture* t) {
             l.AddNineSlice(t, {10.5f, 20.25f, 120, 90}, {}, {8, 8, 8, 8}, 1.5f, {});
         },
         true},
        {"a picture scaled up",
         [](DrawList& l, const Texture* t) {
             l.AddRect(t, {5, 5, 70.5f, 70.5f}, {}, {});
         },
         true},
        {"texel for texel",
         [](DrawList& l, const Texture* t) {
             l.AddRect(t, {5, 5, 32, 32}, {}, {});
         },
         false},
        {"too small",
         [](DrawList& l, const Texture* t) {
             l.AddRect(t, {5, 5, 20.5f, 20.5f}, {}, {});
         },
         false},
        {"overlapping copies",
         [](DrawList& l, const Texture* t) {
             l.AddRect(t, {5, 5, 70.5f, 70.5f}, {}, {});
             l.AddRect(t, {40, 40, 70.5f, 70.5f}, {}, {});
         },
         false},
        {"two far apart",
         [](DrawList& l, const Texture* t) {
             l.AddRect(t, {0, 0, 40.5f, 40.5f}, {}, {});
             l.AddRect(t, {110, 150, 40.5f, 40.5f}, {}, {});
         },
         false},
        {"turned",
         [](DrawList& l, const Texture* t) {
             l.AddRotatedRect(t, {20, 20, 80, 80}, {60, 60}, 0.3f, {}, {});
         },
         false},
    };
    for (const Case& c : cases) {
        DrawList l;
        c.build(l, panel.get());
        ASSERT_EQ(l.commands().size(), 1u) << c.what;
        IntRect area;
        EXPECT_EQ(l.FindBakeable(0, kScreen, minArea, area), c.bakeable) << c.what;
    }
    // The area is the rectangles' bounds on whole pixels, cut to the clip.
    DrawList l;
    l.PushClip({0, 0, 60, 200});
    l.AddNineSlice(panel.get(), {10.5f, 20.25f, 120, 90}, {}, {8, 8, 8, 8}, 1.5f, {});
    l.PopClip();
    IntRect area;
    ASSERT_TRUE(l.FindBakeable(0, kScreen, 100, area));
    EXPECT_EQ(area, (IntRect{10, 20, 50, 91}));
}

// A pass that draws a backdrop with a marker moving over it, and a panel
// stretched over them with a scaled-up glow; the panel can move. GPU
// renderers only: a software one draws as it is.
class BakeTest : public PassTest {
  protected:
    BakeTest() : PassTest(kW, kH) {}
    void SetUp() override {
        PassTest::SetUp();
        if (IsSkipped()) return;
        pass_->SetClearColor(Color(0.1f, 0.2f, 0.3f, 1));
        pass_->AddOverlay(0, [this](DrawList& l) {
            l.AddRect(backdrop_.get(), {0, 0, kW, kH}, {}, {});
            // Something that changes every frame below the panel, so the panel is not part of a backdrop.
            l.AddSolidRect({static_cast<float>(frame_ % 50), 2, 8, 8}, Color32{200, 40, 40, 255});
            l.AddNineSlice(panel_.get(), {12.5f + x_, 30.25f, 130, 140}, {}, {8, 8, 8, 8}, 1.5f, {});
            l.AddRect(glow_.get(), {40, 60, 80.5f, 80.5f}, {}, Color32{255, 230, 160, 200},
                      BlendMode::Additive);
        });
    }
    Image Step() {
        ++frame_;
        return PassTest::Step();
    }

    std::shared_ptr<Texture> backdrop_ = Panel(kW, kH, 200);
    std::shared_ptr<Texture> panel_ = Panel(32, 32, 60);
    std::shared_ptr<Texture> glow_ = Panel(16, 16, 250);
    float x_ = 0;
    int frame_ = 0;
};

TEST_P(BakeTest, DrawsStillStretchedPicturesOnceAndThenTheSamePixelsFromThem) {
    const bool gpu = !device_->isSoftware();
    // A picture still for three frames is drawn on the third, read back on the
    // fourth and drawn from on the fifth.
    for (int f = 0; f < 5; ++f) {
        x_ = static_cast<float>(f) * 0.5f; // the panel moves, the glow stays
        Step();
    }
    EXPECT_EQ(pass_->bakedPictures(), gpu ? 1 : 0) << "the glow, still for five frames";
    x_ = 3;
    for (int f = 0; f < 4; ++f)
        Step();
    EXPECT_EQ(pass_->bakedPictures(), gpu ? 1 : 0) << "the panel, still for four frames: not yet";
    Image frame = Step();
    EXPECT_EQ(pass_->bakedPictures(), gpu ? 2 : 0) << "the panel and the glow";
    EXPECT_EQ(pass_->bakeBuilds(), gpu ? 2 : 0);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    for (int f = 0; f < 3; ++f)
        frame = Step();
    EXPECT_EQ(pass_->bakeBuilds(), gpu ? 2 : 0) << "drawn once";
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);

    // The panel moves on: drawn as it is, its old picture kept; back where it
    // was, that picture serves again at once.
    x_ = 7;
    frame = Step();
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    x_ = 3;
    frame = Step();
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    EXPECT_EQ(pass_->bakeBuilds(), gpu ? 2 : 0);
    EXPECT_EQ(pass_->bakedPictures(), gpu ? 2 : 0);

    // New pixels in the panel's picture: drawn again once it has stayed.
    panel_->Update(Panel(32, 32, 130)->image());
    for (int f = 0; f < 5; ++f)
        frame = Step();
    EXPECT_EQ(pass_->bakeBuilds(), gpu ? 3 : 0);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BakeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

// Panels still in one place after another: the pictures kept stay within
// their budget (a screen and a half of pixels), the least recently drawn
// going first, and every frame still draws the same pixels.
TEST_P(BakeTest, KeepsItsPicturesWithinABudget) {
    if (device_->isSoftware()) GTEST_SKIP() << "nothing is baked on a software renderer";
    Image frame;
    for (int place = 0; place < 6; ++place) {
        x_ = static_cast<float>(place) * 2.5f;
        for (int f = 0; f < 6; ++f)
            frame = Step();
        EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1) << "place " << place;
    }
    EXPECT_EQ(pass_->bakeBuilds(), 1 + 6) << "the glow once, each place of the panel once";
    // 130 x 141 panels and an 81 x 81 glow in 160 x 200 x 1.5 pixels: the glow and two panels.
    EXPECT_EQ(pass_->bakedPictures(), 3);
    // The latest place again: still kept, nothing drawn again.
    frame = Step();
    EXPECT_EQ(pass_->bakeBuilds(), 7);
}

// A panel nearly as large as a tall screen: read back and uploaded a band of
// rows a frame (two each way here) instead of in one frame, with every frame
// drawing the same pixels meanwhile.
class LargeBakeTest : public PassTest {
  protected:
    static constexpr int kBigW = 900, kBigH = 1000;
    LargeBakeTest() : PassTest(kBigW, kBigH) {}
    void SetUp() override {
        PassTest::SetUp();
        if (IsSkipped()) return;
        if (device_->isSoftware()) GTEST_SKIP() << "nothing is baked on a software renderer";
        pass_->AddOverlay(0, [this](DrawList& l) {
            l.AddRect(backdrop_.get(), {0, 0, kBigW, kBigH}, {}, {});
            l.AddSolidRect({static_cast<float>(frame_ % 50), 2, 8, 8}, Color32{200, 40, 40, 255});
            l.AddNineSlice(panel_.get(), {10.5f, 10.25f, 880, 980}, {}, {8, 8, 8, 8}, 1.5f, {});
        });
    }
    Image Step() {
        ++frame_;
        return PassTest::Step();
    }
    std::shared_ptr<Texture> backdrop_ = Panel(kBigW / 4, kBigH / 4, 200);
    std::shared_ptr<Texture> panel_ = Panel(32, 32, 60);
    int frame_ = 0;
};

TEST_P(LargeBakeTest, IsReadBackAndUploadedOverSeveralFrames) {
    // Still from the first frame: drawn on the third, read back on the fourth
    // and fifth, uploaded on the sixth and seventh and drawn from then.
    for (int f = 1; f <= 7; ++f) {
        const Image frame = Step();
        EXPECT_EQ(pass_->bakeBuilds(), f < 7 ? 0 : 1) << "frame " << f;
        EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1) << "frame " << f;
    }
    EXPECT_EQ(pass_->bakedPictures(), 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, LargeBakeTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

// Pictures handed to the pass ahead of their first showing are looked over and
// uploaded a few megabytes a frame, each once; the frame that first draws them
// uploads nothing and draws what it would have.
class AheadTest : public PassTest {
  protected:
    AheadTest() : PassTest(kW, kH) {}
};

TEST_P(AheadTest, PicturesPreparedAheadAreDrawnWithoutUploadingThen) {
    std::vector<std::shared_ptr<Texture>> pictures;
    for (int i = 0; i < 40; ++i)
        pictures.push_back(Panel(kW, kH, static_cast<uint8_t>(i * 6)));
    for (const auto& p : pictures)
        pass_->PrepareAhead(p);
    pass_->PrepareAhead(pictures.front());
    EXPECT_EQ(pass_->preparingAhead(), pictures.size()) << "each once";
    Step();
    EXPECT_GT(pass_->preparingAhead(), 0u) << "not all in one frame";
    for (int f = 0; f < 4 && pass_->preparingAhead() > 0; ++f)
        Step();
    EXPECT_EQ(pass_->preparingAhead(), 0u);

    pass_->AddOverlay(0, [&](DrawList& l) {
        for (size_t i = 0; i < pictures.size(); ++i)
            l.AddRect(pictures[i].get(), {static_cast<float>(i * 3), 0, kW / 2, kH / 2}, {}, {});
    });
    const Image frame = Step();
    EXPECT_EQ(pass_->lastFrameStats().textureUploads, 0);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, AheadTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });
