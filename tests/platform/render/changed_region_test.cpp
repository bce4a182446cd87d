// Frames drawn only where they changed must show exactly what a whole frame
// shows: each case draws one frame, then the next only where it differs, and
// compares the pixels with the next frame drawn whole.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "render_test_util.h"
#include "shown_pixels.h"

using namespace engine;

namespace {

constexpr int kW = 96, kH = 64;

// A picture whose every pixel differs from its neighbours: a stale pixel shows.
std::shared_ptr<Texture> Ramp(int w, int h, uint8_t blue) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = blue;
            p[3] = 255;
        }
    return Texture::Create(std::move(img));
}

struct Scene {
    std::shared_ptr<Texture> back = Ramp(kW, kH, 40);
    std::shared_ptr<Texture> sprite = Ramp(8, 8, 200);
    Color clear{0.1f, 0.2f, 0.3f, 1.0f};
    float x = 10;            // the moving sprite's left edge
    Color32 tint{255, 255, 255, 160};
    bool middle = true;      // a sprite drawn between the others
    bool extra = false;      // one more, drawn between them
    IntRect clip{60, 0, 30, 64};
    float cover = 0;         // width of an opaque bar over the left of the screen
    float cornerY = 4;       // the last sprite's bottom edge

    DrawList List() const {
        DrawList l;
        l.AddRect(back.get(), {0, 0, kW, 44}, {}, {}); // the clear colour shows above it
        l.AddRect(sprite.get(), {x, 20, 12, 12}, {}, tint); // stretched and half transparent
        if (middle) l.AddSolidRect({40, 40, 10, 10}, Color32{0, 255, 0, 128});
        if (extra) l.AddSolidRect({44, 8, 6, 6}, Color32{255, 0, 0, 200});
        l.PushClip(clip);
        l.AddRect(sprite.get(), {50, 30, 30, 20}, {}, {}); // cut by its clip
        l.PopClip();
        l.AddRect(sprite.get(), {84, cornerY, 8, 8}, {}, {}); // pixel for pixel, over everything
        if (cover > 0) l.AddSolidRect({0, 0, cover, kH}, Color32{20, 20, 20, 255});
        return l;
    }
};

enum class Drawn { Nothing, Part, Whole };

struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    Drawn drawn;
};

class ChangedRegion : public ::testing::Test {
  protected:
    void SetUp() override {
        device_ = OpenHeadless(kW, kH);
        if (!device_ || device_->isSoftware()) GTEST_SKIP() << "no OpenGL headless renderer on this machine";
        ASSERT_FALSE(device_->drawsChangesOnly()) << "an invisible surface draws whole frames unless asked";
        ASSERT_TRUE(device_->SetDrawChangesOnly(true));
    }
    void TearDown() override {
        device_.reset();
    }
    // The frame drawn after the scene has changed: its pixels and the part drawn.
    Image Next(Scene& s, const std::function<void(Scene&)>& change, int& area) {
        device_->DrawFrame(s.clear, s.List());
        device_->Present();
        change(s);
        device_->DrawFrame(s.clear, s.List());
        area = DrawnArea();
        Image img = device_->ReadPixels();
        device_->Present();
        return img;
    }
    Image Whole(const Scene& s) {
        device_->Clear(s.clear);
        device_->Draw(s.List());
        Image img = device_->ReadPixels();
        device_->Present();
        return img;
    }
    int DrawnArea() const {
        int area = 0;
        for (const IntRect& r : device_->lastDrawnRects())
            area += r.width * r.height;
        return area;
    }
    std::unique_ptr<RenderDevice> device_;
};

} // namespace

TEST_F(ChangedRegion, DrawsOnlyWhatChangedAndShowsTheSamePixelsAsAWholeFrame) {
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}, Drawn::Nothing},
        {"a sprite moves (its old place comes back)", [](Scene& s) { s.x = 24; }, Drawn::Part},
        {"a half-transparent sprite is tinted (blended once, over the right pixels)",
         [](Scene& s) { s.tint = {255, 128, 128, 100}; }, Drawn::Part},
        {"a draw in the middle of the list goes", [](Scene& s) { s.middle = false; }, Drawn::Part},
        {"a draw comes in the middle of the list", [](Scene& s) { s.extra = true; }, Drawn::Part},
        {"two draws far apart move (two parts drawn)", [](Scene& s) { s.x = 12, s.cornerY = 50; }, Drawn::Part},
        {"a clip narrows", [](Scene& s) { s.clip = {64, 30, 20, 30}; }, Drawn::Part},
        {"a picture's pixels change", [](Scene& s) { s.sprite->Update(Ramp(8, 8, 90)->image()); }, Drawn::Part},
        {"the clear colour changes", [](Scene& s) { s.clear = Color(0.5f, 0, 0, 1); }, Drawn::Whole},
        {"most of the screen changes", [](Scene& s) { s.cover = 80; }, Drawn::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        int area = 0;
        const Image part = Next(scene, c.change, area);
        switch (c.drawn) {
        case Drawn::Nothing:
            EXPECT_EQ(area, 0);
            break;
        case Drawn::Part: {
            EXPECT_GT(area, 0);
            EXPECT_LT(area, kW * kH);
            const auto& rects = device_->lastDrawnRects();
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_EQ(rects[i].Intersect(rects[j]).width * rects[i].Intersect(rects[j]).height, 0)
                        << "parts drawn twice";
            break;
        }
        case Drawn::Whole:
            EXPECT_EQ(device_->lastDrawnRects(), (std::vector<IntRect>{{0, 0, kW, kH}}));
            break;
        }
        EXPECT_EQ(WorstDifference(part, Whole(scene)), 0);
    }
}

TEST_F(ChangedRegion, AFrameDrawnOutsideTheFrameSequenceMakesTheNextOneWhole) {
    Scene s;
    device_->DrawFrame(s.clear, s.List());
    device_->Present();
    // Something else drew on the surface: what it holds is no longer the last frame.
    device_->Clear(Color::black());
    device_->Present();
    device_->DrawFrame(s.clear, s.List());
    EXPECT_EQ(device_->lastDrawnRects(), (std::vector<IntRect>{{0, 0, kW, kH}}));
    EXPECT_EQ(WorstDifference(device_->ReadPixels(), Whole(s)), 0);
}

TEST_F(ChangedRegion, AWholeFrameAskedForLeavesTheNextOneDrawnInPart) {
    Scene s;
    device_->DrawFrame(s.clear, s.List());
    device_->Present();
    s.x = 24;
    device_->DrawFrame(s.clear, s.List(), true);
    EXPECT_EQ(device_->lastDrawnRects(), (std::vector<IntRect>{{0, 0, kW, kH}}));
    device_->Present();
    s.x = 30;
    device_->DrawFrame(s.clear, s.List());
    EXPECT_GT(DrawnArea(), 0);
    EXPECT_LT(DrawnArea(), kW * kH);
    const Image part = device_->ReadPixels();
    device_->Present();
    EXPECT_EQ(WorstDifference(part, Whole(s)), 0);
}

TEST(ChangedRegionUnknownSurface, ASurfaceThatCannotTellWhatItHoldsDrawsWholeFrames) {
    auto device = OpenHeadless(kW, kH, true);
    if (!device) GTEST_SKIP() << "no software headless renderer on this machine";
    EXPECT_FALSE(device->SetDrawChangesOnly(true));
    EXPECT_FALSE(device->drawsChangesOnly());
    Scene s;
    for (int i = 0; i < 2; ++i) {
        device->DrawFrame(s.clear, s.List());
        device->Present();
        EXPECT_EQ(device->lastDrawnRects(), (std::vector<IntRect>{{0, 0, kW, kH}}));
    }
    device.reset();
}


// In a real window (an X server of the test's own, tests/desktop/window_test.sh):
// what the window shows after a frame drawn and shown only where it changed.
TEST(ChangedRegionWindow, TheWindowShowsWhatAWholeFrameShows) {
    if (!RenderDevice::CanShowWindow()) GTEST_SKIP() << "no display";
    DisplayOptions o;
    o.width = kW;
    o.height = kH;
    o.resizable = false;
    o.highDpi = false;
    std::unique_ptr<RenderDevice> device;
    try {
        device = RenderDevice::Create(o);
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    if (!device->drawsChangesOnly()) GTEST_SKIP() << "this window shows whole frames only";
    ASSERT_EQ(device->width(), kW);
    Scene s;
    auto frame = [&] {
        SDL_PumpEvents(); // the window's own events (shown, uncovered) make a frame whole
        device->DrawFrame(s.clear, s.List());
        device->Present();
    };
    for (int i = 0; i < 10; ++i) // the window mapped and settled
        frame();
    s.x = 24;
    s.cornerY = 20; // changes in the lower half only: a part shown upside down would miss them
    frame();
    int area = 0;
    for (const IntRect& r : device->lastDrawnRects())
        area += r.width * r.height;
    EXPECT_GT(area, 0);
    EXPECT_LT(area, kW * kH) << "drawn whole: nothing shown in part";
    const Image shown = ReadShownPixels(device->window(), device->width(), device->height());
    ASSERT_FALSE(shown.empty()) << "the window's pixels could not be read";
    device->Clear(s.clear);
    device->Draw(s.List());
    const Image whole = device->ReadPixels();
    EXPECT_EQ(WorstDifference(shown, whole), 0);
    device.reset();
}
