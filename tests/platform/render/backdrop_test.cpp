#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "pass_test_util.h"

using namespace engine;

namespace {

constexpr int kW = 120, kH = 160;

std::shared_ptr<Texture> Gradient(int w, int h, uint8_t alpha, uint8_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / w), p[1] = static_cast<uint8_t>(y * 255 / h), p[2] = seed;
            p[3] = alpha;
        }
    return Texture::Create(std::move(img));
}

// A frame of a board: a background, a translucent plate and tiles that stay,
// a piece that moves over them and a label that moves on top; `tile`
// can be lit (tinted) like a highlighted cell.
class BackdropTest : public PassTest {
  protected:
    BackdropTest() : PassTest(kW, kH) {}
    void SetUp() override {
        PassTest::SetUp();
        if (IsSkipped()) return;
        pass_->SetClearColor(Color(0.2f, 0.1f, 0.1f, 1));
        pass_->AddOverlay(0, [this](DrawList& l) {
            l.AddRect(background_.get(), {0, 0, kW, kH}, {}, {});
            l.AddRect(plate_.get(), {10, 20, 100, 120}, {}, {});
            for (int i = 0; i < 4; ++i)
                l.AddRect(tile_.get(), {15.0f + 24.0f * static_cast<float>(i), 30, 20, 20}, {},
                          i == lit_ ? Color32{255, 230, 120, 255} : Color32{});
            l.AddRotatedRect(piece_.get(), {20 + x_, 60, 30, 30}, {35 + x_, 75}, x_ * 0.1f, {}, {});
            l.AddRect(plate_.get(), {x_, 140, 40, 10}, {}, Color32{255, 255, 255, 180});
        });
    }

    std::shared_ptr<Texture> background_ = Gradient(kW, kH, 255, 30);
    std::shared_ptr<Texture> plate_ = Gradient(100, 120, 150, 200);
    std::shared_ptr<Texture> tile_ = Gradient(20, 20, 220, 120);
    std::shared_ptr<Texture> piece_ = Gradient(30, 30, 255, 250);
    int lit_ = -1;
    float x_ = 0;
};


} // namespace

TEST_P(BackdropTest, KeepsTheUnchangedBottomOfTheFrameAndDrawsTheSamePixels) {
    // The background, the plate and the tiles (six rectangles) the same in three frames.
    for (int f = 0; f < 2; ++f) {
        x_ = static_cast<float>(f);
        Step();
        EXPECT_EQ(pass_->backdropIndices(), 0) << "frame " << f << ": not yet unchanged for long enough";
    }
    x_ = 2;
    Image frame = Step();
    EXPECT_EQ(pass_->backdropIndices(), 36);
    EXPECT_EQ(pass_->backdropBuilds(), 1);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    // Kept while only what lies over it moves: far less to draw.
    for (int f = 4; f < 8; ++f) {
        x_ = static_cast<float>(f);
        frame = Step();
    }
    EXPECT_EQ(pass_->backdropBuilds(), 1);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    EXPECT_LE(pass_->lastFrameStats().triangles, 2 + 2 + 2 + 2 * 4); // the picture, piece, label (cut or not)

    // A cell lights up: only the part below it, unchanged for long enough, is
    // kept; the lit cell is too little to draw the picture again for.
    lit_ = 2;
    frame = Step();
    EXPECT_EQ(pass_->backdropIndices(), 24) << "background, plate and two tiles";
    EXPECT_EQ(pass_->backdropBuilds(), 2);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    for (int f = 8; f < 12; ++f) {
        x_ = static_cast<float>(f);
        frame = Step();
    }
    EXPECT_EQ(pass_->backdropIndices(), 24);
    EXPECT_EQ(pass_->backdropBuilds(), 2);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);

    // A picture of the kept part changes its pixels: nothing of it is kept.
    background_->Update(Gradient(kW, kH, 255, 90)->image());
    frame = Step();
    EXPECT_EQ(pass_->backdropIndices(), 0);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
    // A first cell that blinks: what lies below it is kept once.
    for (int f = 12; f < 18; ++f) {
        x_ = static_cast<float>(f);
        lit_ = f % 2 ? 0 : -1;
        frame = Step();
    }
    EXPECT_EQ(pass_->backdropIndices(), 12) << "background and plate";
    EXPECT_EQ(pass_->backdropBuilds(), 3);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
}

TEST_P(BackdropTest, ResizesAndTheSwitchForTheReductionDropIt) {
    for (int f = 0; f < 4; ++f)
        Step();
    ASSERT_GT(pass_->backdropIndices(), 0);
    pass_->SetReduceFill(false);
    Step();
    EXPECT_EQ(pass_->backdropIndices(), 0);
    pass_->SetReduceFill(true);
    for (int f = 0; f < 4; ++f)
        Step();
    ASSERT_GT(pass_->backdropIndices(), 0);
    ASSERT_TRUE(device_->Resize(kW, kH + 40));
    const Image frame = Step();
    EXPECT_EQ(pass_->backdropIndices(), 0) << "a picture of the old size";
    EXPECT_EQ(frame.height, kH + 40);
    EXPECT_LE(WorstDifference(frame, DrawnDirectly()), 1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BackdropTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });
