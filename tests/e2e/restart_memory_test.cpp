// What a run leaves behind when it ends, and what the picture budget keeps
// while it plays: a game restarted many times must not grow.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "E2eFixture.h"
#include "content/ContentAssets.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/UiKit.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "screens/MapItem.h"
#include "screens/WorldMapPopup.h"

using namespace content::taps;

using namespace e2e;

namespace {

// Names of the sprites still alive out of `made`.
std::vector<std::string> Alive(const std::vector<std::weak_ptr<engine::Sprite>>& made) {
    std::vector<std::string> names;
    for (const auto& w : made)
        if (auto s = w.lock()) names.push_back(s->name());
    return names;
}

} // namespace

// Every screen behind the HUD's buttons once, then the end of the run: every
// picture and rendered string the run made goes with it (a template or screen kept past its run
// would keep its pictures, and a restart would add another set).
TEST_F(GameTest, ARunLeavesNoneOfItsPicturesBehind) {
    WithStore([] { PlayedBefore(); });
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Start({}, true);
        session_->pass().SetDrawOnlyWhenCapturing(false); // every frame drawn: the strings are rendered
        session_->StepSeconds(0.5);
        for (const char* screen : {kMapButton, kAlbumButton, kCalendarButton, kSettingsButton}) {
            SCOPED_TRACE(screen);
            ASSERT_TRUE(Tap(screen, 1.5));
            ASSERT_GT(OpenFrames(), 0u);
            ASSERT_TRUE(Tap(kCloseButton, 1.0));
        }
        const auto made = content::ContentAssets::LiveSprites();
        ASSERT_GT(made.size(), 20u);
        ASSERT_GT(engine::TextCache::Instance().size(), 0u);
        Stop();
        EXPECT_EQ(Alive(made), std::vector<std::string>{});
        // Nor its rendered strings: the cache outlives the scene.
        EXPECT_EQ(engine::TextCache::Instance().bytes(), 0u);
    }
}

// Pictures nothing shows any more are kept only within the budget; one on
// screen stays the very sprite the screen holds, however much was asked for since.
TEST_F(GameTest, PicturesOutOfUseAreKeptWithinTheBudget) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(0.5);
    ASSERT_TRUE(Tap(kMapButton, 1.5));
    auto* map = Top<WorldMapPopup>();
    ASSERT_NE(map, nullptr);
    auto* avatar = Find<MapItem>()->avatar.get();
    std::shared_ptr<engine::Sprite> shown = avatar->sprite();
    ASSERT_NE(shown, nullptr);
    const std::weak_ptr<engine::Sprite> watched = shown;

    // Every nation's backgrounds and every president's portrait: far more than the budget.
    std::size_t asked = 0;
    for (const auto& theme : Themes().Themes()) {
        for (std::size_t a = 0; a < theme->backgroundDatas.size(); ++a)
            asked += content::ContentAssets::Sprite(theme->backgroundDatas[a]->bg)->texture()->byteSize();
        for (const auto& president : theme->sprites)
            asked += content::ContentAssets::Sprite(president->icon)->texture()->byteSize();
        ASSERT_LE(content::ContentAssets::KeptSpriteBytes(),
                  content::ContentAssets::SpriteBudget() +
                      content::ContentAssets::Sprite(theme->backgroundDatas[0]->bg)->texture()->byteSize());
    }
    ASSERT_GT(asked, 2 * content::ContentAssets::SpriteBudget());

    // The map's entry still shows its picture, and asking again gives that same sprite.
    EXPECT_EQ(avatar->sprite(), shown);
    EXPECT_EQ(content::ContentAssets::Sprite(shown->name()), shown);
    EXPECT_EQ(engine::Resources::LoadAsset<engine::Sprite>(shown->name()), shown);

    // Once nothing shows it, it goes when the budget needs the room.
    ASSERT_TRUE(Tap(kCloseButton, 1.0));
    ASSERT_EQ(Top<WorldMapPopup>(), nullptr);
    session_->StepSeconds(1.0);
    const std::string name = shown->name();
    shown.reset();
    for (const auto& theme : Themes().Themes())
        for (const auto& area : theme->backgroundDatas)
            content::ContentAssets::Sprite(area->bg);
    EXPECT_TRUE(watched.expired()) << name << " is still held";
    // Asked for again, it is drawn anew.
    EXPECT_NE(content::ContentAssets::Sprite(name), nullptr);
}
