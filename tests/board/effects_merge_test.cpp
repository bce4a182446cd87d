// The merge effect on the running board: the slide of two copies of the
// piece, the plate pop, the star burst toward the level badge, and what
// happens when the effect object goes away in the middle.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "board/effects/EffectController.h"
#include "board/effects/EffectMerch.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace board_test {
namespace {

constexpr float kSlide = 0.4f;
const glm::vec3 kOffset{0.0f, -0.5f, 0.0f};
const glm::vec3 kBadge{3.0f, 8.5f, 0.0f};

// A burst of stars, stored inactive as the merge effect expects it.
engine::GameObject* StarTemplate() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("StarEffect");
    root->SetActive(false);
    auto* stars = root->AddComponent<engine::ParticleSystem>();
    stars->main().loop = false;
    stars->main().duration = 1.0f;
    stars->emission().rateOverTime = 0.0f;
    stars->emission().bursts.push_back({});
    stars->velocityOverLifetime().enabled = true;
    root->AddComponent<EffectController>()->particleSystem = stars;
    return root;
}

bool ModelDrawn(const SquareView& view) {
    const engine::GameObject* model = view.MainModel();
    if (!model) return false;
    for (const engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!r->enabled()) return false;
    return true;
}

class MergeEffectTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::Resources::RegisterTemplateBuilder("effect/star", [] { return StarTemplate(); });
    }

    // The merge effect object as the scene holds it: two holders and a target.
    void AddEffect() {
        engine::GameObject* go = engine::GameObject::Create("EffectMerch");
        effect = go->AddComponent<EffectMerch>();
        effect->a = engine::GameObject::Create("A", go->transform())->transform();
        effect->b = engine::GameObject::Create("B", go->transform())->transform();
        badge = engine::GameObject::Create("Badge")->transform();
        badge->SetPosition(kBadge);
        effect->effectTarget = badge;
        effect->time = kSlide;
        effect->offset = kOffset;
    }

    static EffectController* Burst() {
        return engine::Scene::Active().FindFirstObjectOfType<EffectController>();
    }

    EffectMerch* effect = nullptr;
    engine::Transform* badge = nullptr;
};

TEST_F(MergeEffectTest, TwoCopiesSlideTogetherThenThePlatePopsAndStarsHeadForTheBadge) {
    Seed(Levels({{0, A(4)}, {1, A(4)}}));
    Launch();
    AddEffect();
    Frames(2);
    const std::string level4 = ThemeResource::Require().CurrentTheme()->SquareExpression(4)->prefab;
    Drag(0, 1);
    Frames(1); // the command's routine starts at the next drain

    ASSERT_NE(effect->LeftCopy(), nullptr);
    ASSERT_NE(effect->RightCopy(), nullptr);
    const engine::Ref<engine::GameObject> left = effect->LeftCopy(), right = effect->RightCopy();
    EXPECT_EQ(left->name(), level4);
    EXPECT_EQ(right->name(), level4);
    EXPECT_EQ(left->transform()->parent(), effect->a.get());
    EXPECT_EQ(right->transform()->parent(), effect->b.get());
    const glm::vec3 cell = View(1)->transform()->position();
    EXPECT_NEAR(glm::distance(effect->transform()->position(), cell + kOffset), 0.0f, 1e-4f);
    EXPECT_NEAR(effect->a->localPosition().x, -1.0f, 0.1f);
    EXPECT_NEAR(effect->b->localPosition().x, 1.0f, 0.1f);
    EXPECT_FALSE(ModelDrawn(*View(1))) << "the target's own piece hides under the copies";
    EXPECT_EQ(Cell(1)->Value(), 4) << "the record merges only when the effect ends";

    // Frames while the copies exist; the routine's length is the slide's.
    int frames = 1;
    float lastA = 0, lastB = 0;
    while (effect->LeftCopy() && frames < 120) {
        lastA = effect->a->localPosition().x;
        lastB = effect->b->localPosition().x;
        EXPECT_EQ(Burst(), nullptr) << "no stars before the slide ends, frame " << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, kSlide * 60.0f, 2.0f);
    EXPECT_LT(std::abs(lastA), 0.25f) << "the copies meet in the middle";
    EXPECT_LT(std::abs(lastB), 0.25f);
    Frames(1); // destroyed at the end of the frame that ended the slide
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);

    EXPECT_TRUE(ModelDrawn(*View(1)));
    EXPECT_GT(View(1)->index->transform()->parent()->localScale().x, 1.0f) << "the number plate pops";
    EffectController* stars = Burst();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->gameObject()->activeSelf());
    EXPECT_EQ(stars->transform()->parent(), nullptr);
    const glm::vec3 at = stars->transform()->position();
    EXPECT_NEAR(glm::distance(stars->Target(), kBadge), 0.0f, 1e-4f);
    const glm::vec3 orbit = stars->particleSystem->velocityOverLifetime().orbitalOffset;
    EXPECT_NEAR(orbit.x, kBadge.x - at.x, 1e-4f);
    EXPECT_NEAR(orbit.y, kBadge.y - at.y, 1e-4f);

    FinishCommands();
    EXPECT_EQ(Cell(1)->Value(), 5);
    EXPECT_TRUE(Cell(0)->IsEmpty());
    Frames(5 * 60 + 2);
    EXPECT_EQ(Burst(), nullptr) << "the burst is cleared away after five seconds";
}

// In the outer columns the copies start over the board, not beyond its edge.
TEST_F(MergeEffectTest, CopiesOnAnEdgeColumnStartInsideTheBoard) {
    Launch();
    AddEffect();
    Frames(2);
    int leftmost = 0, rightmost = 0;
    for (int i = 0; i < 16; ++i) {
        const float x = View(i)->transform()->position().x;
        if (x < View(leftmost)->transform()->position().x) leftmost = i;
        if (x > View(rightmost)->transform()->position().x) rightmost = i;
    }
    const float minX = View(leftmost)->transform()->position().x;
    const float maxX = View(rightmost)->transform()->position().x;
    for (int target : {leftmost, rightmost}) {
        SCOPED_TRACE(target);
        const int source = (target + 1) % 16 == leftmost || (target + 1) % 16 == rightmost ? target + 2 : target + 1;
        for (const auto& cell : Running()->board->data)
            cell->Set(0, Square::Type::None);
        Cell(target)->Set(3, Square::Type::Active);
        Cell(source % 16)->Set(3, Square::Type::Active);
        Drag(source % 16, target);
        Frames(1);
        ASSERT_NE(effect->LeftCopy(), nullptr);
        EXPECT_GE(effect->a->position().x, minX - 1e-3f);
        EXPECT_LE(effect->b->position().x, maxX + 1e-3f);
        EXPECT_GT(effect->b->position().x - effect->a->position().x, 0.9f) << "the two still slide together";
        FinishCommands();
    }
}

// The routine runs on the dispatcher, not on the effect: the merge must still
// complete, and the copies go, when the effect object is destroyed mid-slide.
TEST_F(MergeEffectTest, EffectDestroyedMidSlideStillLetsTheMergeComplete) {
    Seed(Levels({{0, A(2)}, {1, A(2)}}));
    Launch();
    AddEffect();
    Frames(2);
    Drag(0, 1);
    Frames(3);
    ASSERT_NE(effect->LeftCopy(), nullptr);
    const engine::Ref<engine::GameObject> left = effect->LeftCopy();
    engine::Destroy(effect->gameObject());
    FinishCommands();
    EXPECT_FALSE(CommandProcess::Instance().HasCommandPrcessing());
    EXPECT_EQ(Cell(1)->Value(), 3);
    EXPECT_FALSE(left);
    EXPECT_EQ(Burst(), nullptr);
}

} // namespace
} // namespace board_test
