// What a screen leaves behind once the player is back on the board: its
// template and the pictures only it showed go (within a small spare), the
// figure templates follow the board, and the screen opened again shows all of
// its pictures.
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "E2eFixture.h"
#include "content/ContentAssets.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/PresidentPrefabs.h"
#include "content/templates/UiKit.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "screens/PresidentItem.h"

using namespace content::taps;

using namespace e2e;

namespace {

// The portraits the open album shows, as weak handles (they must not keep them
// alive), but for those alive before it opened (the board's own).
std::vector<std::weak_ptr<engine::Sprite>>
AlbumPortraits(const std::set<const engine::Sprite*>& before = {}) {
    std::vector<std::weak_ptr<engine::Sprite>> out;
    for (int n = 0;; ++n) {
        engine::GameObject* go = engine::GameObject::Find("PresidentItem " + std::to_string(n));
        auto* item = go ? go->GetComponent<PresidentItem>() : nullptr;
        if (!item) break;
        if (item->avatar && item->avatar->sprite() && !before.count(item->avatar->sprite().get()))
            out.push_back(item->avatar->sprite());
    }
    return out;
}

std::set<const engine::Sprite*> AliveSprites() {
    std::set<const engine::Sprite*> out;
    for (const auto& weak : content::ContentAssets::LiveSprites())
        if (auto sprite = weak.lock()) out.insert(sprite.get());
    return out;
}

std::size_t AliveBytes(const std::vector<std::weak_ptr<engine::Sprite>>& sprites) {
    std::size_t bytes = 0;
    for (const auto& weak : sprites)
        if (auto sprite = weak.lock(); sprite && sprite->texture()) bytes += sprite->texture()->byteSize();
    return bytes;
}

} // namespace

TEST_F(GameTest, ClosingTheAlbumAndTheMapLetsTheirPicturesGoAndOpeningAgainShowsThem) {
    WithStore([] {
        PlayedBefore();
        // Twelve presidents reached: a page of portraits.
        IPlayerPrefs::Set(Themes().Themes()[0]->dataName, RecordWith({{0, 11}, {1, 0}}));
        Settings::SetNewPresident(false);
    });
    redrawInBackground_ = true;
    Start();
    session_->StepSeconds(0.5);

    const auto before = AliveSprites();
    ASSERT_TRUE(Tap(kAlbumButton, 2.0));
    const auto portraits = AlbumPortraits(before);
    ASSERT_GE(portraits.size(), 6u);
    const std::size_t shownBytes = AliveBytes(portraits);
    ASSERT_GT(shownBytes, content::ContentAssets::SpareSpriteBudget())
        << "a page of portraits outweighs the spare, or this test shows nothing";
    EXPECT_GE(uikit::BuiltFrameTemplates(uikit::FrameKeep::UntilClosed), 1u);

    ASSERT_TRUE(Tap(kCloseButton, 1.0));
    ASSERT_EQ(OpenFrames(), 0u);
    EXPECT_EQ(uikit::BuiltFrameTemplates(uikit::FrameKeep::UntilClosed), 0u);
    EXPECT_LE(AliveBytes(portraits), content::ContentAssets::SpareSpriteBudget())
        << "of " << shownBytes << " bytes of portraits";

    // Opened again, the album has its portraits at once and their pixels drawn
    // again off the main thread a few frames later.
    ASSERT_TRUE(Tap(kAlbumButton, 0.05));
    const auto again = AlbumPortraits(before);
    EXPECT_EQ(again.size(), portraits.size());
    EXPECT_GT(content::ContentAssets::PendingRedraws(), 0u);
    for (int i = 0; i < 600 && content::ContentAssets::PendingRedraws() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        session_->Step();
    }
    EXPECT_EQ(content::ContentAssets::PendingRedraws(), 0u);
    for (const auto& weak : again) {
        const auto sprite = weak.lock();
        ASSERT_TRUE(sprite && sprite->texture());
        EXPECT_FALSE(sprite->texture()->transparent()) << sprite->name();
    }
    ASSERT_TRUE(Tap(kCloseButton, 1.0));

    // The map's sea is larger than the spare: it goes whole.
    ASSERT_TRUE(Tap(kMapButton, 1.0));
    std::weak_ptr<engine::Sprite> sea = content::ContentAssets::Sprite("map/background");
    ASSERT_FALSE(sea.expired());
    ASSERT_TRUE(Tap(kCloseButton, 1.0));
    ASSERT_EQ(OpenFrames(), 0u);
    EXPECT_TRUE(sea.expired());
    Stop();
}

// Headless, where frames come faster than real time, a picture let go is
// drawn again at once: what a frame shows does not depend on the machine.
TEST_F(GameTest, HeadlessAlbumOpenedAgainShowsItsPortraitsInTheFirstFrame) {
    WithStore([] {
        PlayedBefore();
        IPlayerPrefs::Set(Themes().Themes()[0]->dataName, RecordWith({{0, 11}, {1, 0}}));
        Settings::SetNewPresident(false);
    });
    Start();
    session_->StepSeconds(0.5);
    const auto before = AliveSprites();
    ASSERT_TRUE(Tap(kAlbumButton, 2.0));
    ASSERT_TRUE(Tap(kCloseButton, 1.0));
    ASSERT_EQ(OpenFrames(), 0u);

    ASSERT_TRUE(Tap(kAlbumButton, 0.05));
    const auto again = AlbumPortraits(before);
    ASSERT_GE(again.size(), 6u);
    EXPECT_EQ(content::ContentAssets::PendingRedraws(), 0u);
    for (const auto& weak : again) {
        const auto sprite = weak.lock();
        ASSERT_TRUE(sprite && sprite->texture());
        EXPECT_FALSE(sprite->texture()->transparent()) << sprite->name();
    }
    Stop();
}

// Back on the board, figure templates are kept for the levels it shows, the
// spawn level and the next level up; a figure built for a screen goes.
TEST_F(GameTest, FigureTemplatesFollowTheLevelsOnTheBoard) {
    WithStore([] {
        PlayedBefore();
        IPlayerPrefs::Set(Themes().Themes()[0]->dataName, RecordWith({{0, 3}, {5, 1}}));
    });
    Start();
    session_->StepSeconds(0.5);
    const auto& theme = Themes().Themes()[0];
    auto figure = [&](int level) {
        return engine::Ref<engine::GameObject>(engine::Resources::Load(theme->sprites[level]->prefab));
    };
    const auto onBoard = figure(3), next = figure(4), away = figure(9);
    ASSERT_TRUE(onBoard && next && away);
    session_->StepSeconds(0.2);
    EXPECT_TRUE(onBoard);
    EXPECT_TRUE(next);
    EXPECT_FALSE(away);
    EXPECT_LE(content::templates::BuiltPresidentPrefabs(), 4u); // levels 0 (spawn), 1, 3 and 4
    Stop();
}
