// Pictures a screen will show have their sizes learned ahead on a worker: the
// first request then gets a blank sprite of the right size at once and the
// pixels a few frames later, the same pixels a drawing on the spot gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "platform/core/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using content::ContentAssets;

namespace {

ContentAssets::Options Assets(bool background) {
    ContentAssets::Options options;
    options.assetsDir = PRESIDIUM_ASSETS_DIR;
    options.artScale = 0.5;
    options.sound = false;
    options.music = false;
    options.redrawInBackground = background;
    return options;
}

void Deliver(bool (*done)()) {
    for (int i = 0; i < 1000 && !done(); ++i) {
        ContentAssets::DeliverRedrawn();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

TEST(PictureForesight, FirstRequestOfAForeseenPictureIsBlankAtItsSizeThenTheSamePixels) {
    ContentAssets::Initialize(Assets(true));
    const std::string theme = ContentAssets::Art().catalog().themes.front().id;
    const std::string portrait = "president/" + theme + "/3/icon";
    const auto ids = ContentAssets::ScreenPictureIds();
    for (const std::string& id : {portrait, std::string("map/background"), std::string("ui/panel"), std::string("curtain/left")})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // The board's own pictures and the figures' parts are not a screen's.
    for (const std::string& id : ids)
        EXPECT_FALSE(id.starts_with("area/") || id.find("/part/") != std::string::npos) << id;

    // "ui/nothing" is no picture: it is skipped and reported when asked for.
    ContentAssets::Foresee({portrait, "ui/panel", "ui/nothing"});
    EXPECT_TRUE(ContentAssets::Foreseeing());
    Deliver([] { return !ContentAssets::Foreseeing(); });
    ASSERT_FALSE(ContentAssets::Foreseeing());
    EXPECT_TRUE(ContentAssets::Foreseen(portrait));
    EXPECT_FALSE(ContentAssets::Foreseen("ui/nothing"));
    EXPECT_FALSE(ContentAssets::Foreseen("ui/close"));

    const engine::Image drawn = ContentAssets::Art().Render(portrait);
    auto sprite = ContentAssets::Sprite(portrait);
    ASSERT_TRUE(sprite && sprite->texture());
    EXPECT_EQ(sprite->texture()->width(), drawn.width);
    EXPECT_EQ(sprite->texture()->height(), drawn.height);
    EXPECT_TRUE(sprite->texture()->transparent());
    EXPECT_EQ(ContentAssets::PendingRedraws(), 1u);
    // Asked for again meanwhile: the same sprite, nothing drawn twice.
    EXPECT_EQ(ContentAssets::Sprite(portrait), sprite);
    EXPECT_EQ(ContentAssets::PendingRedraws(), 1u);
    Deliver([] { return ContentAssets::PendingRedraws() == 0; });
    ASSERT_EQ(ContentAssets::PendingRedraws(), 0u);
    EXPECT_FALSE(sprite->texture()->transparent());
    const auto foreseen = sprite->texture()->image().rgba;
    sprite.reset();

    // Against the same picture drawn on the spot (a run without foresight).
    ContentAssets::Shutdown();
    ContentAssets::Initialize(Assets(true));
    auto direct = ContentAssets::Sprite(portrait);
    EXPECT_EQ(ContentAssets::PendingRedraws(), 0u);
    EXPECT_EQ(direct->texture()->image().rgba, foreseen);
    direct.reset();
    ContentAssets::Shutdown();
}

// Where pictures are drawn at once (headless, stepped faster than real time),
// nothing is learned ahead and every frame shows what it asked for.
TEST(PictureForesight, DrawingAtOnceLearnsNothing) {
    ContentAssets::Initialize(Assets(false));
    ContentAssets::Foresee({"ui/panel"});
    EXPECT_FALSE(ContentAssets::Foreseeing());
    auto sprite = ContentAssets::Sprite("ui/panel");
    EXPECT_FALSE(sprite->texture()->transparent());
    EXPECT_EQ(ContentAssets::PendingRedraws(), 0u);
    sprite.reset();
    ContentAssets::Shutdown();
}
