// The coin flight and the timed self-destroy.
#include <gtest/gtest.h>

#include "board/effects/Collector.h"
#include "board/effects/DestroyWithTime.h"
#include "board/effects/ItemCollect.h"
#include "effects_fixture.h"

namespace effects_test {
namespace {

class CollectorTest : public EffectsTest {
  protected:
    void SetUp() override {
        // The base set-up clears the registered resources and opens the store, so it runs before
        // anything is created here.
        EffectsTest::SetUp();
        item = engine::GameObject::CreateTemplateWith<engine::ui::RectTransform>("Coin");
        item->AddComponent<ItemCollect>()->image = item->AddComponent<engine::ui::Image>();
        // The tests use the collector straight after SetUp without stepping a frame, so the scene
        // has to be built by the time Launch returns.
        Launch([this] {
            auto* go = engine::GameObject::Create("Collector");
            collector = go->AddComponent<Collector>();
            collector->itemCollectPrefab = item;
            collector->iconDefault = coin;
            collector->OnStep = [this] { ++steps; };
            collector->OnComplete = [this] {
                ++completes;
                // The step count is copied at the moment of completion, which lets a test prove
                // that the last arrival was announced first. It stays -1 if completion never
                // comes.
                stepsAtComplete = steps;
            };
        });
    }

    engine::GameObject* item = nullptr;
    std::shared_ptr<engine::Sprite> coin = Picture(8, 8);
    Collector* collector = nullptr;
    int steps = 0, completes = 0, stepsAtComplete = -1;
};

TEST_F(CollectorTest, CountIsCutToTheMaximumAndEveryArrivalIsAnnouncedThenTheLastOnce) {
    struct Case {
        int count, made;
    };
    // 80 is cut to 50, 3 passes unchanged, and zero and a negative count both make nothing.
    for (const Case c : {Case{80, 50}, Case{3, 3}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.count);
        // All cases share one collector, so the counters start afresh for each.
        steps = completes = 0;
        stepsAtComplete = -1;
        const glm::vec3 begin{0, 0, 0}, target{3, 4, 1};
        collector->Create(begin, target, nullptr, c.count);
        ASSERT_EQ(static_cast<int>(collector->ItemCollects().size()), c.made);
        for (const auto& flying : collector->ItemCollects()) {
            EXPECT_EQ(flying->transform()->parent(), collector->transform());
            EXPECT_EQ(flying->image->sprite(), coin) << "no icon given: the collector's default";
            EXPECT_EQ(flying->target, target);
        }
        // Scatter (at most a second), then at most about 6 units at 10 per second.
        Frames(2 * 60);
        // At worst that is 1 s plus 0.6 s, or 1.6 s of the 2 s stepped, so an item still listed
        // here is stuck, not late.
        EXPECT_TRUE(collector->ItemCollects().empty());
        EXPECT_EQ(steps, c.made);
        // With nothing to fly there is no last arrival, so OnComplete must stay silent.
        EXPECT_EQ(completes, c.made > 0 ? 1 : 0);
        if (c.made > 0) {
            EXPECT_EQ(stepsAtComplete, c.made) << "OnComplete follows the last arrival";
        }
        EXPECT_EQ(collector->transform()->childCount(), 0);
    }
}

TEST_F(CollectorTest, ItemFliesAtTheCollectorsSpeedAndArrivesWithinATenthOfAUnit) {
    collector->moveSpeed = 6.0f;
    const std::shared_ptr<engine::Sprite> gem = Picture(4, 6);
    ItemCollect* flying = collector->Create({0, 0, 0}, {3, 0, 0}, gem);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->image->sprite(), gem);
    EXPECT_EQ(flying->image->rectTransform()->sizeDelta(), glm::vec2(4, 6)) << "native size";
    Frames(10);
    EXPECT_EQ(steps, 0) << "created alone, an item waits for Run";
    EXPECT_EQ(flying->transform()->position().x, 0.0f);

    // The item is destroyed when it arrives, after which the raw pointer must not be used; the Ref
    // can still be tested.
    const engine::Ref<ItemCollect> ref(flying);
    flying->Run();
    Frames(15); // 0.25 s at 6 per second
    ASSERT_TRUE(ref);
    // 15 frames at 6 per second cover 1.5 units. The tolerance allows for one frame's step of 0.1
    // either way.
    EXPECT_NEAR(ref->transform()->position().x, 1.5f, 0.11f);
    // 35 frames in all would cover 3.5 units, more than the 3 to the target, so the item must have
    // arrived.
    Frames(20);
    EXPECT_FALSE(ref);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(EffectsTest, DestroyWithTimeRemovesItsObjectAfterItsTime) {
    engine::Ref<engine::GameObject> go;
    Launch([&] {
        go = engine::GameObject::Create("Flash");
        go->AddComponent<DestroyWithTime>()->time = 0.5f;
    });
    // Half a second is 30 frames. Checking at 28 and at 32 leaves two frames of slack on either
    // side.
    Frames(28);
    EXPECT_TRUE(go);
    Frames(4);
    EXPECT_FALSE(go);
}

} // namespace
} // namespace effects_test
