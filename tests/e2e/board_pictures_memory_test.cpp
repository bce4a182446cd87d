// What the board's templates keep over a long run: a day of play passes
// through every area and climbs many levels, and neither the backgrounds nor
// the figures may pile up, while whatever is on screen keeps its pictures.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "E2eFixture.h"
#include "board/effects/TransferEffect.h"
#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/templates/PresidentPrefabs.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "screens/Transitions.h"

using namespace e2e;

namespace {

std::vector<std::shared_ptr<engine::Sprite>> FigureSprites(const engine::GameObject* figure) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    const auto* anim = figure ? figure->GetComponent<engine::SkeletonAnimation>() : nullptr;
    if (!anim || !anim->skeletonData()) return out;
    for (const auto& slot : anim->skeletonData()->slots)
        for (const auto& attachment : slot.attachments)
            out.push_back(attachment.sprite);
    return out;
}

std::size_t Alive(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::size_t n = 0;
    for (const auto& o : objects)
        n += o ? 1 : 0;
    return n;
}

} // namespace

// Every area of every nation, one after the other as a day of play goes: one
// background template stays, the copy still on screen keeps its picture, and
// what the areas left behind is kept only within the picture budget.
TEST_F(GameTest, VisitingEveryAreaKeepsOneBackgroundTemplate) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(0.5);

    std::vector<engine::Ref<engine::GameObject>> templates;
    engine::Ref<engine::GameObject> firstCopy;
    std::string firstId;
    std::size_t backgroundBytes = 0;
    for (const auto& theme : Themes().Themes())
        for (const auto& area : theme->backgroundDatas) {
            SCOPED_TRACE(area->bg);
            engine::GameObject* templ = engine::Resources::Load(area->bg);
            ASSERT_NE(templ, nullptr);
            templates.emplace_back(templ);
            engine::GameObject* copy = engine::Instantiate(templ);
            if (!firstCopy) {
                firstCopy = copy;
                firstId = area->bg;
            } else {
                engine::Destroy(copy);
            }
            session_->Step();
            const auto* renderer = templ->GetComponent<engine::SpriteRenderer>();
            ASSERT_TRUE(renderer && renderer->sprite() && renderer->sprite()->texture());
            backgroundBytes = renderer->sprite()->texture()->byteSize();
            EXPECT_LE(content::ContentAssets::KeptSpriteBytes(),
                      content::ContentAssets::SpriteBudget() + backgroundBytes);
        }
    ASSERT_GT(templates.size(), 10u);
    EXPECT_EQ(Alive(templates), 1u);
    EXPECT_TRUE(templates.back());

    // The first area's copy still shows its own picture, and its template built
    // again shares that sprite instead of drawing a second one.
    ASSERT_TRUE(firstCopy);
    const std::shared_ptr<engine::Sprite> shown = firstCopy->GetComponent<engine::SpriteRenderer>()->sprite();
    ASSERT_TRUE(shown && shown->texture());
    EXPECT_EQ(shown->name(), firstId);
    EXPECT_EQ(shown->texture()->byteSize(), backgroundBytes);
    const engine::GameObject* again = engine::Resources::Load(firstId);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<engine::SpriteRenderer>()->sprite(), shown);
    EXPECT_FALSE(templates.back());
}

// Every level of a nation, as a long run climbs: only the most recent figure
// templates stay built; a figure on the board keeps every picture of its own,
// and its template built again shares them.
TEST_F(GameTest, ClimbingEveryLevelKeepsFewFigureTemplates) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(0.5);

    const auto& theme = Themes().Themes().front();
    ASSERT_GT(theme->sprites.size(), content::templates::kKeptFigureTemplates + 4);
    const std::string firstId = theme->sprites.front()->prefab;
    engine::Ref<engine::GameObject> onBoard;
    std::vector<engine::Ref<engine::GameObject>> templates;
    for (const auto& piece : theme->sprites) {
        SCOPED_TRACE(piece->prefab);
        engine::GameObject* templ = engine::Resources::Load(piece->prefab);
        ASSERT_NE(templ, nullptr);
        templates.emplace_back(templ);
        if (!onBoard) onBoard = engine::Instantiate(templ);
        EXPECT_LE(content::templates::BuiltPresidentPrefabs(), content::templates::kKeptFigureTemplates);
    }
    EXPECT_EQ(Alive(templates), content::templates::kKeptFigureTemplates);
    EXPECT_FALSE(templates.front());

    session_->StepSeconds(0.5);
    ASSERT_TRUE(onBoard);
    const auto shown = FigureSprites(onBoard.get());
    ASSERT_GT(shown.size(), 3u);
    for (const auto& sprite : shown) {
        ASSERT_TRUE(sprite && sprite->texture());
        EXPECT_GT(sprite->texture()->byteSize(), 0u) << sprite->name();
    }
    const auto rebuilt = FigureSprites(engine::Resources::Load(firstId));
    EXPECT_EQ(rebuilt, shown);
}

// The curtains of the screen transition are two screen-high pictures: held
// while a transition plays (the same pixels as drawn), let go once it is over
// and the board is back, and drawn again for the next.
TEST_F(GameTest, TheCurtainsArePicturesOnlyWhileATransitionPlays) {
    WithStore([] { PlayedBefore(); });
    Start();
    session_->StepSeconds(0.5);
    auto curtainsAlive = [] {
        int n = 0;
        for (const auto& weak : content::ContentAssets::LiveSprites())
            if (auto s = weak.lock(); s && s->name().starts_with("curtain/")) ++n;
        return n;
    };
    auto shown = [](const engine::Ref<engine::SkeletonAnimation>& half) {
        const auto sprites = half ? FigureSprites(half->gameObject()) : std::vector<std::shared_ptr<engine::Sprite>>{};
        return sprites.size() == 1 ? sprites[0] : nullptr;
    };
    TransferEffect* effect = TransferEffect::Instance();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(curtainsAlive(), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int loads = 0;
        screens::RunTransition([&] { ++loads; }, nullptr);
        session_->Step();
        ASSERT_TRUE(shown(effect->sRight));
        engine::Image drawn = content::ContentAssets::Art().Render("curtain/left");
        engine::BleedTransparentEdges(drawn);
        ASSERT_TRUE(shown(effect->sLeft));
        EXPECT_TRUE(shown(effect->sLeft)->texture()->image().rgba == drawn.rgba);
        session_->StepSeconds(2);
        EXPECT_EQ(loads, 1);
        EXPECT_FALSE(shown(effect->sLeft));
        EXPECT_EQ(curtainsAlive(), 0);
    }
}
