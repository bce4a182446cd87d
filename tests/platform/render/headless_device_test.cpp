/*
 * Draws small scenes on a 64 by 48 headless surface and compares single pixels read back from it.
 * The parameterised tests run once per renderer and follow one path: fill a DrawList, clear, draw,
 * ReadPixels. A DrawList refers to its textures by raw pointer, so the tests keep the shared
 * pointers alive for as long as a list may be drawn. The plain tests at the end cover saving a
 * PNG, which device Screen talks to, and parsing a display size, without a real renderer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "render_test_util.h"

using namespace engine;

namespace {

// Both headless renderers must draw the same frame.
class HeadlessDevice : public ::testing::TestWithParam<bool> {
  protected:
    // A skip raised in SetUp keeps the test body from running, so the bodies can use device_
    // without checking it for null. TearDown still runs then, and resetting an empty pointer does
    // nothing.
    void SetUp() override {
        device_ = OpenHeadless(64, 48, GetParam());
        if (!device_) GTEST_SKIP() << "no headless renderer on this machine";
    }
    // Runs after the body has returned, so a texture local to a test is released while the device
    // is still open.
    void TearDown() override { device_.reset(); }
    std::unique_ptr<RenderDevice> device_;
};

// Drawn 16 pixels wide, each of the four texels covers 4 pixels: x 0 to 7 is red and 8 to 15 blue.
// Point filtering keeps that edge hard, so a pixel near it can still be compared with a pure
// colour.
std::shared_ptr<Texture> Checker() {
    // left half red, right half blue, fully opaque
    Image img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = x < 2 ? 255 : 0;
            p[2] = x < 2 ? 0 : 255;
            p[3] = 255;
        }
    return Texture::Create(std::move(img), {FilterMode::Point, false});
}

} // namespace

TEST_P(HeadlessDevice, DrawsTexturedTintedAndClippedGeometryWhereAsked) {
    EXPECT_EQ(device_->width(), 64);
    EXPECT_EQ(device_->height(), 48);
    EXPECT_EQ(Screen::width(), 64);
    if (GetParam()) {
        EXPECT_TRUE(device_->isSoftware()); // unforced, it is GL where the driver has it
    }

    auto checker = Checker();
    DrawList list;
    list.AddRect(checker.get(), {0, 0, 16, 16}, {}, {});          // bottom-left corner
    list.AddSolidRect({32, 32, 16, 16}, Color32{0, 255, 0, 128}); // half-transparent green
    // The yellow strip below covers x 0 to 63 and y 32 to 47; cut by this clip, only x 0 to 7 and
    // y 40 to 47 remain. Each push is popped before unrelated geometry is added, or that would be
    // cut as well.
    list.PushClip({0, 40, 8, 8});
    list.AddSolidRect({0, 32, 64, 16}, Color32{255, 255, 0, 255}); // only its clipped corner shows
    list.PopClip();
    list.PushClip({56, 0, 8, 8});
    // Four texels over 64 pixels make 16 pixels each, so the clip from x = 56 lies wholly in the
    // last, blue texel. Without the clip this rectangle would also paint over the first checker.
    list.AddRect(checker.get(), {0, 0, 64, 16}, {}, {}); // stretched and clipped: its blue end shows
    list.PopClip();
    device_->Clear(Color(0, 0, 0, 1));
    device_->Draw(list);
    const Image frame = device_->ReadPixels();
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);

    // Screen y is up: screen row y is image row (47 - y).
    EXPECT_PIXEL_NEAR(frame, 2, 47 - 2, 255, 0, 0, 10);    // red half of the checker
    EXPECT_PIXEL_NEAR(frame, 13, 47 - 2, 0, 0, 255, 10);   // blue half
    // Alpha 128 over black gives 255 * 128 / 255 = 128 in green.
    EXPECT_PIXEL_NEAR(frame, 40, 47 - 40, 0, 128, 0, 12);  // green blended over black
    EXPECT_PIXEL_NEAR(frame, 4, 47 - 44, 255, 255, 0, 10); // inside the clip
    EXPECT_PIXEL_NEAR(frame, 20, 47 - 44, 0, 0, 0, 10);    // clipped away
    EXPECT_PIXEL_NEAR(frame, 30, 47 - 20, 0, 0, 0, 10);    // untouched background
    EXPECT_PIXEL_NEAR(frame, 60, 47 - 4, 0, 0, 255, 10);   // the stretched checker inside its clip
    EXPECT_PIXEL_NEAR(frame, 50, 47 - 4, 0, 0, 0, 10);     // and nothing of it outside
    // Only a lower bound, since the number of calls may differ between renderers; the clip changes
    // keep the pieces from all going into one.
    EXPECT_GE(device_->stats().drawCalls, 3);
}

// One texture is drawn at both scales in turn. The unscaled draw has to come first, because the
// point is that whatever sampling it used does not stick to the texture for the stretched draw.
TEST_P(HeadlessDevice, StretchedPicturesAreSmoothedEvenAfterBeingDrawnPixelForPixel) {
    // Two texels, black and white: stretched eightfold, the middle blends.
    Image img(2, 1);
    img.rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    auto tex = Texture::Create(img);
    for (float scale : {1.0f, 8.0f}) {
        DrawList list;
        list.AddRect(tex.get(), {0, 0, 2 * scale, scale}, {}, {});
        device_->Clear(Color::black());
        device_->Draw(list);
        const Image frame = device_->ReadPixels();
        if (scale == 1.0f) {
            // No tolerance here: at scale 1 each texel falls on exactly one pixel, so any blending
            // would show as a difference.
            EXPECT_PIXEL_NEAR(frame, 0, 47, 0, 0, 0, 0);
            EXPECT_PIXEL_NEAR(frame, 1, 47, 255, 255, 255, 0);
        } else {
            // The centre of pixel 8 lies at 8.5 / 8 = 1.06 texels, between the texel centres 0.5
            // and 1.5, so linear filtering gives about 56% white, near 143. Hard-edged sampling
            // would give 0 or 255 and fail one of the bounds.
            const int mid = frame.pixel(8, 47 - 4)[0];
            EXPECT_GT(mid, 40) << "linear filtering between the texels";
            EXPECT_LT(mid, 215);
        }
    }
}

TEST_P(HeadlessDevice, ReuploadsATextureAfterUpdate) {
    auto tex = Texture::Create(Image(2, 2), {FilterMode::Point, false});
    Image red(2, 2);
    for (size_t i = 0; i < red.rgba.size(); i += 4)
        red.rgba[i] = 255, red.rgba[i + 3] = 255;
    DrawList list;
    // The same list is drawn before and after the update. It holds the texture's address and not
    // its pixels, so it need not be built again.
    list.AddRect(tex.get(), {0, 0, 8, 8}, {}, {});
    device_->Clear(Color::black());
    device_->Draw(list);
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 4, 47 - 4, 0, 0, 0, 5); // transparent
    tex->Update(red);
    device_->Clear(Color::black());
    device_->Draw(list);
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 4, 47 - 4, 255, 0, 0, 5);
    // One upload for the first draw and one for the changed pixels. The stats are not reset in
    // between, so a needless third upload would be counted too.
    EXPECT_EQ(device_->stats().textureUploads, 2);
}

// A row gradient: every row of a different colour, so a band in the wrong place shows.
Image Rows(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            // The largest values still fit a byte at the size used here: row 47 gives 47 * 5 = 235
            // and column 63 gives 63 * 4 = 252. From row 52 on, the red value would wrap around.
            p[0] = static_cast<uint8_t>(y * 5), p[1] = static_cast<uint8_t>(255 - y * 5);
            p[2] = static_cast<uint8_t>(x * 4), p[3] = 255;
        }
    return img;
}

// A large picture goes up, and a drawn one comes back, a band of rows at a time
// over several frames: the same pixels as in one go, and nothing is drawn from
// a picture half up.
TEST_P(HeadlessDevice, PicturesGoUpAndComeBackInBandsOfRows) {
    auto whole = Texture::Create(Rows(64, 48), {FilterMode::Point, false});
    auto banded = Texture::Create(Rows(64, 48), {FilterMode::Point, false});
    // Starts at one because the call that ends the loop also uploads a band: four calls return
    // false after 10, 20, 30 and 40 rows, and the fifth returns true with the last 8.
    int bands = 1;
    while (!device_->PrepareRows(*banded, 10))
        ++bands;
    EXPECT_EQ(bands, 5) << "48 rows, 10 a band";
    EXPECT_TRUE(device_->PrepareRows(*banded, 10)) << "all up: nothing more to do";
    auto drawn = [&](const Texture& t) {
        DrawList list;
        list.AddRect(&t, {0, 0, 64, 48}, {}, {});
        // Clears the counters so that the upload count checked afterwards belongs to this one
        // draw.
        device_->ResetStats();
        device_->Clear(Color::black());
        device_->Draw(list);
        return device_->ReadPixels();
    };
    const Image fromBands = drawn(*banded);
    // Has to be read before the next call of drawn, which resets the counters and then uploads the
    // other texture.
    EXPECT_EQ(device_->stats().textureUploads, 0) << "drawing it uploads nothing more";
    EXPECT_EQ(fromBands.rgba, drawn(*whole).rgba);

    DrawList list;
    list.AddRect(whole.get(), {0, 0, 64, 48}, {}, {});
    const std::shared_ptr<Texture> picture = device_->DrawToTexture(Color::black(), list, 64, 48);
    if (!picture) GTEST_SKIP() << "this renderer draws into no picture";
    // Unfilled rows hold no defined pixels, so the comparison after the loop is meaningful only
    // because the bands cover every row. They start at 0, 7 and so on up to 42, and the last is
    // cut to min(7, 48 - 42) = 6 rows.
    Image read = Image::Unfilled(64, 48);
    for (int y = 0; y < 48; y += 7)
        ASSERT_TRUE(device_->ReadRows(*picture, y, std::min(7, 48 - y), read)) << "rows from " << y;
    EXPECT_EQ(read.rgba, picture->image().rgba);
    Image small(32, 48);
    EXPECT_FALSE(device_->ReadRows(*picture, 0, 8, small)) << "an image of another size";
    // 44 + 8 = 52 rows is more than the 48 there are; the request is refused as a whole instead of
    // being cut short.
    EXPECT_FALSE(device_->ReadRows(*picture, 44, 8, read)) << "rows past the bottom";
    EXPECT_FALSE(device_->ReadRows(*whole, 0, 8, read)) << "a picture the device did not draw";
}

// A picture drawn into again: the new one shows what it was given, and one
// still held elsewhere, or of another size, is left as it was.
TEST_P(HeadlessDevice, ASparePictureIsDrawnIntoOnlyWhenNothingElseHoldsIt) {
    auto red = [](float w, float h) {
        DrawList l;
        l.AddSolidRect({0, 0, w, h}, Color32{255, 0, 0, 255});
        return l;
    };
    DrawList green;
    green.AddSolidRect({0, 0, 64, 48}, Color32{0, 255, 0, 255});
    std::shared_ptr<Texture> first = device_->DrawToTexture(Color::black(), red(64, 48));
    if (!first) GTEST_SKIP() << "this renderer draws into no picture";
    // A second reference to the first picture. Moving first into the call below gives up only one
    // of the two, so the device must leave the picture alone and draw into another.
    const std::shared_ptr<Texture> held = first;
    // Width and height of zero stand for the size of the surface, here 64 by 48.
    std::shared_ptr<Texture> second = device_->DrawToTexture(Color::black(), green, 0, 0, std::move(first));
    ASSERT_TRUE(second);
    EXPECT_PIXEL_NEAR(held->image(), 5, 5, 255, 0, 0, 2) << "held elsewhere: not drawn into";
    EXPECT_PIXEL_NEAR(second->image(), 5, 5, 0, 255, 0, 2);

    std::shared_ptr<Texture> small = device_->DrawToTexture(Color::black(), red(32, 24), 32, 24);
    ASSERT_TRUE(small);
    // Here second is the only reference and it is moved in, so the device may reuse that picture.
    // It still holds green from the call before, which must not show through.
    const std::shared_ptr<Texture> third = device_->DrawToTexture(Color::black(), red(64, 48), 0, 0, std::move(second));
    ASSERT_TRUE(third);
    EXPECT_PIXEL_NEAR(third->image(), 5, 5, 255, 0, 0, 2) << "drawn into the spare, and drawn afresh";
    // Drawing the picture onto the surface checks the device's own copy as well, not just the
    // pixels that image() hands back.
    DrawList onScreen;
    onScreen.AddRect(third.get(), {0, 0, 64, 48}, {}, {});
    device_->Clear(Color::black());
    device_->Draw(onScreen);
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 5, 5, 255, 0, 0, 2);
    const std::shared_ptr<Texture> other = device_->DrawToTexture(Color::black(), green, 0, 0, std::move(small));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->width(), 64) << "a spare of another size is not the picture";
    // This pixel lies outside 32 by 24, so it can be green only if the picture really has the full
    // size.
    EXPECT_PIXEL_NEAR(other->image(), 60, 40, 0, 255, 0, 2);
}

// Preparing the rasteriser's kinds of drawing draws nothing to be seen, ends,
// and leaves drawing where it was: on the surface, or into pictures.
TEST_P(HeadlessDevice, PreparingKindsOfDrawingChangesNoPixel) {
    auto checker = Checker();
    DrawList list;
    list.AddRect(checker.get(), {0, 0, 16, 16}, {}, {});
    list.AddSolidRect({20, 20, 30, 20}, Color32{0, 255, 0, 128});
    device_->Clear(Color(0.2f, 0.1f, 0.3f, 1));
    device_->Draw(list);
    const Image before = device_->ReadPixels();
    int calls = 0;
    // PrepareDrawKinds returns true while work is left. The cap of 100 turns an endless
    // preparation into a failed check instead of a hanging test.
    while (device_->PrepareDrawKinds(4) && calls < 100)
        ++calls;
    EXPECT_LT(calls, 100) << "it comes to an end";
    if (GetParam()) EXPECT_EQ(calls, 0) << "a software renderer builds nothing";
    EXPECT_FALSE(device_->PrepareDrawKinds(1));
    // Read without drawing again, so it shows that the preparation itself left the surface alone.
    // The redraw further down shows that later drawing still reaches the surface.
    EXPECT_EQ(device_->ReadPixels().rgba, before.rgba);
    device_->Clear(Color(0.2f, 0.1f, 0.3f, 1));
    device_->Draw(list);
    EXPECT_EQ(device_->ReadPixels().rgba, before.rgba) << "drawing goes to the surface as before";
}

TEST_P(HeadlessDevice, TextureOutlivingItsDeviceIsDrawnByTheNextOne) {
    auto checker = Checker();
    DrawList list;
    list.AddRect(checker.get(), {0, 0, 16, 16}, {}, {});
    device_->Draw(list);
    device_.reset(); // destroys the renderer and with it the uploaded copy
    // The texture has already been uploaded once, but to a device that is gone. The new one must
    // notice that it holds no copy and upload the pixels itself.
    device_ = OpenHeadless(64, 48, GetParam());
    ASSERT_TRUE(device_);
    device_->Clear(Color::black());
    device_->Draw(list);
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 2, 47 - 2, 255, 0, 0, 10);
}

// A texture with a source lets its pixels go once the device holds them: it
// answers what the draw list asks as before, draws the same, and a device
// opened later gets the pixels made again by the source.
TEST_P(HeadlessDevice, APictureLetGoToTheDeviceIsMadeAgainForTheNext) {
    // An opaque middle in a wide transparent frame: large enough for a silhouette.
    Image img(160, 160);
    // The opaque square spans 40 to 119 both ways. The region asked about below, 48 to 112, lies
    // inside it, while the region of the whole picture takes in the transparent frame.
    for (int y = 40; y < 120; ++y)
        for (int x = 40; x < 120; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = 255, p[3] = 255;
        }
    const Image original = img;
    auto tex = Texture::Create(img, {FilterMode::Point, false});
    int made = 0;
    // Taken while the pixels are still held, to be compared with the answer given once they are
    // gone.
    const bool innerOpaque = tex->RegionOpaque(48, 48, 112, 112);
    EXPECT_FALSE(tex->LetPixelsGo()) << "no source";
    // The source keeps its own copy of the picture, so it can answer after the texture has dropped
    // its pixels. The counter is captured by reference and tells how often it was asked.
    tex->SetSource([&made, original] {
        ++made;
        return original;
    });
    EXPECT_FALSE(tex->LetPixelsGo()) << "not on a device yet";
    DrawList list;
    list.AddRect(tex.get(), {0, 0, 40, 40}, {}, {});
    device_->Clear(Color::black());
    device_->Draw(list);
    const bool hadSilhouette = tex->silhouette() != nullptr;
    // Succeeds only now that both conditions hold: there is a source, and the draw above has put
    // the pixels on the device.
    ASSERT_TRUE(tex->LetPixelsGo());
    EXPECT_FALSE(tex->pixelsHeld());
    EXPECT_EQ(tex->byteSize(), 160u * 160 * 4);
    EXPECT_TRUE(tex->analysable());
    EXPECT_EQ(tex->RegionOpaque(48, 48, 112, 112), innerOpaque);
    EXPECT_FALSE(tex->RegionOpaque(0, 0, 160, 160));
    EXPECT_EQ(tex->silhouette() != nullptr, hadSilhouette);
    device_->Clear(Color::black());
    device_->Draw(list);
    // 160 texels over 40 pixels make 4 texels per pixel, so pixel 20 shows a texel near 82, inside
    // the red square.
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 20, 47 - 20, 255, 0, 0, 10);
    // Neither the questions above nor the second draw needed the pixels back, as the device still
    // had its copy.
    EXPECT_EQ(made, 0);

    device_.reset();
    device_ = OpenHeadless(64, 48, GetParam());
    ASSERT_TRUE(device_);
    device_->Clear(Color::black());
    device_->Draw(list);
    EXPECT_EQ(made, 1);
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 20, 47 - 20, 255, 0, 0, 10);
    // Pixel 2 shows a texel near 10, in the transparent frame, so the clear colour remains.
    EXPECT_PIXEL_NEAR(device_->ReadPixels(), 2, 47 - 2, 0, 0, 0, 10);
    EXPECT_TRUE(tex->image().rgba == original.rgba);
    // A source that cannot make the picture leaves nothing drawn, not a wrong one.
    ASSERT_TRUE(tex->LetPixelsGo());
    // The size does not match the 160 by 160 of the texture, so the result is rejected and image()
    // comes back empty.
    tex->SetSource([] { return Image(3, 3); });
    EXPECT_TRUE(tex->image().empty());
}

TEST_P(HeadlessDevice, ScreenshotWritesThePngOfTheDrawnFrame) {
    TempDir dir;
    DrawList list;
    list.AddSolidRect({0, 0, 64, 24}, Color32{255, 0, 0, 255});
    device_->Clear(Color(0, 0, 1, 1));
    device_->Draw(list);
    bool reported = false;
    const std::string path = (dir.path / "shot.png").string();
    // This only queues the request. The callback runs inside WritePending below, while the locals
    // it captures by reference still exist.
    ScreenCapture::CaptureScreenshot(path, [&](bool ok, const std::string& p) {
        reported = ok;
        EXPECT_EQ(p, path);
    });
    // Must follow the drawing, since it saves what the device holds at this moment. The file is
    // written and the callback called before it returns.
    ScreenCapture::WritePending(*device_);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(ScreenCapture::pending());
    const Image png = LoadPng(path);
    ASSERT_EQ(png.width, 64);
    // PNG rows count from the top: row 40 is screen row 7, inside the rectangle's 0 to 23, and row
    // 5 is screen row 42, above it.
    EXPECT_PIXEL_NEAR(png, 10, 40, 255, 0, 0, 2); // bottom half red
    EXPECT_PIXEL_NEAR(png, 10, 5, 0, 0, 255, 2);  // top half the clear colour
    EXPECT_EQ(png.pixel(10, 5)[3], 255);
}

TEST_P(HeadlessDevice, TextDrawsLightPixelsOnDark) {
    TextStyle style;
    style.size = 24;
    auto text = TextCache::Instance().Get("Hi", style);
    ASSERT_TRUE(text);
    DrawList list;
    // Drawn at the texture's own size, so no scaling thins or blurs the strokes before the bright
    // pixels are counted.
    list.AddRect(text.get(), {4, 4, static_cast<float>(text->width()), static_cast<float>(text->height())},
                 {}, {});
    device_->Clear(Color::black());
    device_->Draw(list);
    const Image frame = device_->ReadPixels();
    int lit = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            lit += frame.pixel(x, y)[0] > 200;
    EXPECT_GT(lit, 20);
}

TEST_P(HeadlessDevice, AResizedSurfaceDrawsAndReadsAtItsOwnSizeUntilSizedBack) {
    auto checker = Checker();
    // Builds its list afresh on each call, so that the same scene is drawn at both sizes of the
    // surface.
    auto drawCorner = [&] {
        DrawList list;
        list.AddRect(checker.get(), {0, 0, 16, 16}, {}, {}); // bottom-left corner
        device_->Clear(Color(0, 0, 0, 1));
        device_->Draw(list);
        return device_->ReadPixels();
    };
    ASSERT_TRUE(Screen::SetResolution(40, 100)) << "the screen asks the newest device";
    EXPECT_EQ(device_->width(), 40);
    EXPECT_EQ(device_->height(), 100);
    EXPECT_EQ(Screen::width(), 40);
    EXPECT_EQ(Screen::height(), 100);
    device_->RefreshSize(); // as every frame does: the resized surface keeps its size
    EXPECT_EQ(Screen::height(), 100);
    Image frame = drawCorner();
    ASSERT_EQ(frame.width, 40);
    ASSERT_EQ(frame.height, 100);
    EXPECT_PIXEL_NEAR(frame, 2, 99 - 2, 255, 0, 0, 10);
    EXPECT_PIXEL_NEAR(frame, 13, 99 - 2, 0, 0, 255, 10);
    // Row 60 did not exist at the former height of 48, so this reads from the part that was added.
    EXPECT_PIXEL_NEAR(frame, 30, 99 - 60, 0, 0, 0, 10);
    device_->Present();

    // Sizes it cannot have leave the surface as it is.
    EXPECT_FALSE(device_->Resize(0, 100));
    EXPECT_FALSE(device_->Resize(40, 20000));
    EXPECT_EQ(device_->width(), 40);
    EXPECT_EQ(device_->height(), 100);

    ASSERT_TRUE(device_->Resize(64, 48));
    EXPECT_EQ(Screen::width(), 64);
    frame = drawCorner();
    ASSERT_EQ(frame.width, 64);
    ASSERT_EQ(frame.height, 48);
    EXPECT_PIXEL_NEAR(frame, 2, 47 - 2, 255, 0, 0, 10);
}

// The parameter is the flag that forces software, and the names it maps to become the suffix of
// each test's name.
INSTANTIATE_TEST_SUITE_P(Renderers, HeadlessDevice, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

TEST(ScreenCapture, UnwritableFolderIsReportedAndLeavesNoFile) {
    // Must exist before SavePng is called, or the error would go uncounted.
    LogCapture log;
    Image img(2, 2);
    EXPECT_FALSE(SavePng(img, "/nonexistent-folder/x/shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/x/shot.png.part"));
    // The folder is not the obstacle this time: an image without pixels is refused in itself.
    EXPECT_FALSE(SavePng(Image(), "/tmp/empty.png"));
}

TEST(ScreenResolution, GoesToTheNewestOpenDevice) {
    {
        auto first = RenderDevice::CreateNull(20, 30);
        auto second = RenderDevice::CreateNull(50, 60);
        EXPECT_EQ(Screen::device(), second.get());
        ASSERT_TRUE(Screen::SetResolution(70, 80));
        EXPECT_EQ(second->width(), 70);
        EXPECT_EQ(first->width(), 20);
        EXPECT_EQ(second->ReadPixels().height, 80);
        // Closing the older device must not clear or change the current one, which was registered
        // after it.
        first.reset();
        EXPECT_EQ(Screen::device(), second.get()) << "an older device closing leaves the newest in place";
    }
    // Both devices are gone after the block, so Screen must not keep a pointer to either.
    EXPECT_EQ(Screen::device(), nullptr);
    EXPECT_FALSE(Screen::SetResolution(10, 10)) << "no device, nothing to resize";
}

TEST(ScreenCapture, NullDeviceCapturesItsClearColour) {
    TempDir dir;
    auto device = RenderDevice::CreateNull(8, 6);
    device->Clear(Color(0, 1, 0, 1));
    const std::string path = (dir.path / "null.png").string();
    // The callback is optional. Nothing is drawn, so each pixel of the file must be exactly the
    // clear colour.
    ScreenCapture::CaptureScreenshot(path);
    ScreenCapture::WritePending(*device);
    const Image png = LoadPng(path);
    EXPECT_EQ(png.width, 8);
    EXPECT_PIXEL_NEAR(png, 0, 0, 0, 255, 0, 0);
}

TEST(DisplaySize, ParsesWidthByHeight) {
    EXPECT_EQ(ParseDisplaySize("1080x1920"), (PixelSize{1080, 1920}));
    EXPECT_EQ(ParseDisplaySize("540X960"), (PixelSize{540, 960}));
    // Both sides must be present, positive and within a limit, with nothing before, between or
    // after them: a trailing x, spaces and a width of 99999 are all refused.
    for (const char* bad :
         {"", "1080", "x1920", "1080x", "0x10", "-5x10", "10x10x", "axb", "1080 x 1920", "99999x10"})
        EXPECT_THROW(ParseDisplaySize(bad), std::invalid_argument) << bad;
    try {
        ParseDisplaySize("big");
    } catch (const std::invalid_argument& e) {
        // The message has to quote the rejected text, so that a user can see which value was
        // wrong.
        EXPECT_NE(std::string(e.what()).find("\"big\""), std::string::npos);
    }
}
