// Sprites keep their size in the world whatever scale their picture was drawn
// at: a scene background drawn below the screen's scale still fills the same
// view, drawn at once or handed out blank and drawn again on a worker.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using content::ContentAssets;

TEST(ContentSprites, ABackgroundDrawnBelowTheArtScaleKeepsItsWorldSize) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "drawn again on a worker" : "drawn at once");
        ContentAssets::Options options;
        options.assetsDir = PRESIDIUM_ASSETS_DIR;
        options.artScale = 1.0;
        options.sound = false;
        options.music = false;
        options.redrawInBackground = background;
        ContentAssets::Initialize(options);
        const std::string area = "area/" + ContentAssets::Art().catalog().themes.front().id + "/0";
        struct Case {
            std::string id;
            int width, height; // pixels
            float worldWidth, worldHeight;
        };
        for (const Case& c : {Case{area + "/bg", 540, 960, 10.8f, 19.2f},
                              Case{area + "/board", 1000, 1320, 10.0f, 13.2f}}) {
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
        for (int i = 0; i < 400 && ContentAssets::PendingRedraws() > 0; ++i) {
            ContentAssets::DeliverRedrawn();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ContentAssets::Shutdown();
    }
}
