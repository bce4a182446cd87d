// A figure's parts are regions of one picture, so a figure draws in one batch;
// each region must show exactly the part's own picture, edges bled as a
// texture of its own would be, with clear texels between regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "art_fixture.h"
#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/PresidentRig.h"
#include "content/templates/PresidentPrefabs.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

using content::ContentAssets;
using content::art::ArtLibrary;
using content::art::PresidentRig;

namespace {

std::vector<std::shared_ptr<engine::Sprite>> PartSprites(const engine::SkeletonData& data) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    for (const auto& slot : data.slots)
        for (const auto& attachment : slot.attachments)
            out.push_back(attachment.sprite);
    return out;
}

// Every part shares one texture, sits on whole texels at least two texels from
// every other part, and its region holds the part's picture as its own texture
// would (edges bled).
void ExpectPacked(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, const PresidentRig& rig,
                  const std::vector<engine::Image>& pictures) {
    ASSERT_EQ(sprites.size(), rig.parts.size());
    ASSERT_GT(sprites.size(), 3u);
    const auto& texture = sprites.front()->texture();
    ASSERT_TRUE(texture);
    const engine::Image& atlas = texture->image();
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(rig.parts[i].image);
        const engine::Sprite& sprite = *sprites[i];
        EXPECT_EQ(sprite.texture(), texture);
        EXPECT_EQ(sprite.name(), rig.parts[i].image);
        EXPECT_EQ(sprite.pivot(), glm::vec2(rig.parts[i].pivotX, rig.parts[i].pivotY));
        const engine::Rect r = sprite.rect();
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        ASSERT_EQ(static_cast<float>(x0), r.x);
        ASSERT_EQ(static_cast<float>(y0), r.y);
        engine::Image own = pictures[i];
        engine::BleedTransparentEdges(own);
        ASSERT_EQ(r.width, own.width);
        ASSERT_EQ(r.height, own.height);
        ASSERT_LE(x0 + own.width, atlas.width);
        ASSERT_LE(y0 + own.height, atlas.height);
        int wrong = 0;
        for (int y = 0; y < own.height; ++y)
            for (int x = 0; x < own.width; ++x)
                wrong +=
                    std::equal(own.pixel(x, y), own.pixel(x, y) + 4, atlas.pixel(x0 + x, y0 + y)) ? 0 : 1;
        EXPECT_EQ(wrong, 0);
        for (size_t j = 0; j < i; ++j) {
            const engine::Rect o = sprites[j]->rect();
            const bool apart = r.x >= o.x + o.width + 2 || o.x >= r.x + r.width + 2 ||
                               r.y >= o.y + o.height + 2 || o.y >= r.y + r.height + 2;
            EXPECT_TRUE(apart) << "too close to " << rig.parts[j].image;
        }
    }
}

} // namespace

TEST(PresidentAtlas, PartsAreRegionsOfOnePictureShowingTheirOwnPixels) {
    ArtLibrary lib(art_test::Catalog(), 0.5);
    // The top of the chain wears the most parts (hat, cape, beard...).
    for (int level : {0, 9}) {
        SCOPED_TRACE(level);
        const PresidentRig rig = lib.Rig("alba", level);
        std::vector<engine::Image> pictures;
        for (const auto& part : rig.parts)
            pictures.push_back(lib.Get(part.image));
        const auto data = content::templates::BuildPresidentSkeleton(lib, rig, "figure", 50.0f);
        ExpectPacked(PartSprites(*data), rig, pictures);
    }
}

// With the content's library the figure's picture is one cached sprite: a
// figure built again, and a figure whose picture was let go and drawn again
// on a worker, show the same pixels through the same kind of regions.
TEST(PresidentAtlas, ContentFigurePictureIsSharedAndDrawnAgainTheSame) {
    ContentAssets::Options options;
    options.assetsDir = PRESIDIUM_ASSETS_DIR;
    options.artScale = 0.5;
    options.sound = false;
    options.music = false;
    options.redrawInBackground = true;
    // A figure's picture at this scale (about 100 KB) is more than the spare
    // share of this budget: once nothing shows it, it is let go.
    options.spriteBudget = 400000;
    ContentAssets::Initialize(options);
    const std::string theme = ContentAssets::Art().catalog().themes.front().id;
    ArtLibrary& art = ContentAssets::Art();
    const float ppu = ContentAssets::PixelsPerUnit();
    const PresidentRig rig = art.Rig(theme, 2);
    std::vector<engine::Image> pictures;
    for (const auto& part : rig.parts)
        pictures.push_back(art.Render(part.image));
    const std::string atlasId = "president/" + theme + "/2/atlas";

    auto first = PartSprites(*content::templates::BuildPresidentSkeleton(art, rig, "a", ppu));
    ExpectPacked(first, rig, pictures);
    EXPECT_EQ(ContentAssets::ComposedSprite(atlasId, nullptr)->texture(), first.front()->texture());
    EXPECT_EQ(PartSprites(*content::templates::BuildPresidentSkeleton(art, rig, "b", ppu)), first);
    // Shown, the picture is in use: letting go of what is unused keeps it.
    ContentAssets::ReleaseUnused();
    EXPECT_EQ(ContentAssets::ComposedSprite(atlasId, nullptr)->texture(), first.front()->texture());

    first.clear();
    ContentAssets::ReleaseUnused();
    auto again = PartSprites(*content::templates::BuildPresidentSkeleton(art, rig, "c", ppu));
    ASSERT_EQ(again.size(), rig.parts.size());
    EXPECT_GT(ContentAssets::PendingRedraws(), 0u);
    for (int i = 0; i < 500 && ContentAssets::PendingRedraws() > 0; ++i) {
        ContentAssets::DeliverRedrawn();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ContentAssets::PendingRedraws(), 0u);
    ExpectPacked(again, rig, pictures);
    again.clear();
    content::templates::ReleasePresidentPrefabs();
    ContentAssets::Shutdown();
}
