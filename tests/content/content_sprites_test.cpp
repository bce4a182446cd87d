// Sprites keep their size in the world whatever scale their picture was drawn
// at: a scene background drawn below the screen's scale still fills the same
// view, drawn at once or handed out blank and drawn again on a worker. Once
// the device holds a sprite's picture and the game has been idle a moment,
// the picture is held there alone, and made again when asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using content::ContentAssets;

namespace {

ContentAssets::Options Assets(double scale, bool background) {
    ContentAssets::Options options;
    options.assetsDir = PRESIDIUM_ASSETS_DIR;
    options.artScale = scale;
    options.sound = false;
    options.music = false;
    options.redrawInBackground = background;
    return options;
}

// Puts in the pictures being drawn again on workers.
void DeliverAll() {
    for (int i = 0; i < 400 && ContentAssets::PendingRedraws() > 0; ++i) {
        ContentAssets::DeliverRedrawn();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST(ContentSprites, ABackgroundDrawnBelowTheArtScaleKeepsItsWorldSize) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "drawn again on a worker" : "drawn at once");
        ContentAssets::Initialize(Assets(1.0, background));
        const std::string area = "area/" + ContentAssets::Art().catalog().themes.front().id + "/0";
        struct Case {
            std::string id;
            int width, height; // pixels
            float worldWidth, worldHeight;
        };
        for (const Case& c :
             {Case{area + "/bg", 540, 960, 10.8f, 19.2f}, Case{area + "/board", 1000, 1320, 10.0f, 13.2f}}) {
            SCOPED_TRACE(c.id);
            for (int showing = 0; showing < 2; ++showing) {
                auto sprite = ContentAssets::Sprite(c.id);
                ASSERT_TRUE(sprite && sprite->texture());
                EXPECT_EQ(sprite->texture()->width(), c.width);
                EXPECT_EQ(sprite->texture()->height(), c.height);
                EXPECT_NEAR(sprite->size().x, c.worldWidth, 1e-4);
                EXPECT_NEAR(sprite->size().y, c.worldHeight, 1e-4);
                // Let go: the next showing comes blank at its size when drawn on workers.
                sprite.reset();
                ContentAssets::LetGoIfUnused(c.id, {0.5f, 0.5f});
            }
        }
        DeliverAll();
        ContentAssets::Shutdown();
    }
}

TEST(ContentSprites, APictureOnTheDeviceLetsItsPixelsGoWhenIdleAndComesBackTheSame) {
    engine::DisplayOptions display;
    display.backend = engine::RenderBackend::Headless;
    display.width = 64;
    display.height = 48;
    std::unique_ptr<engine::RenderDevice> device;
    try {
        device = engine::RenderDevice::Create(display);
    } catch (const std::exception&) {
        GTEST_SKIP() << "no headless renderer on this machine";
    }
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "drawn again on a worker" : "drawn at once");
        ContentAssets::Initialize(Assets(0.25, background));
        const std::string theme = ContentAssets::Art().catalog().themes.front().id;
        std::vector<std::shared_ptr<engine::Sprite>> shown;
        for (const std::string& id : {std::string("ui/panel"), "area/" + theme + "/0/board"})
            shown.push_back(ContentAssets::Sprite(id));
        if (background) {
            // Let go and asked for again: blank, then its pixels from a worker.
            for (auto& sprite : shown) {
                const std::string id = sprite->name();
                sprite.reset();
                ContentAssets::LetGoIfUnused(id, {0.5f, 0.5f});
                sprite = ContentAssets::Sprite(id);
            }
            DeliverAll();
            ASSERT_EQ(ContentAssets::PendingRedraws(), 0u);
        }
        std::vector<engine::Image> pixels;
        engine::DrawList list;
        for (const auto& sprite : shown) {
            pixels.push_back(sprite->texture()->image());
            list.AddRect(sprite->texture().get(), {0, 0, 32, 32}, {}, {});
        }
        device->Draw(list);
        engine::Time::MarkBusy();
        for (int i = 0; i < 4; ++i)
            ContentAssets::DeliverRedrawn();
        for (const auto& sprite : shown)
            EXPECT_TRUE(sprite->texture()->pixelsHeld()) << sprite->name() << ": let go while busy";
        for (int i = 0; i < 30; ++i) { // a second of frames with nothing but the idle motion
            engine::Time::BeginFrame(1.0f / 30.0f);
            ContentAssets::DeliverRedrawn();
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i]->name());
            const auto& texture = shown[i]->texture();
            EXPECT_FALSE(texture->pixelsHeld());
            EXPECT_EQ(texture->byteSize(), pixels[i].rgba.size());
            EXPECT_TRUE(texture->image().rgba == pixels[i].rgba);
        }
        shown.clear();
        ContentAssets::Shutdown();
    }
}
