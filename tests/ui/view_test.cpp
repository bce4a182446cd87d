/*
 * Checks that a list view turns its data into one item per element, in order, and replaces the old
 * items when it generates again. The test view returns whatever data a test has set, and the test
 * item keeps the text it was filled with. The view starts with the first frame, so data set before
 * that frame is picked up without calling Generate; later changes need the call.
 */
#include <gmock/gmock.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "platform/core/GameObject.h"
#include "ui/Item.h"
#include "ui/View.h"

using ::testing::ElementsAre;

namespace {

struct LabelItem : engine::Copyable<LabelItem, Item> {
    std::string label;
    bool activeWhenFilled = true;
    // The data must hold a std::string, as the cast throws on any other type. The active flag is
    // saved here because the item is shown afterwards, when it is too late to tell the order.
    void UpdateUI(View* v, const std::any& data) override {
        Item::UpdateUI(v, data);
        label = std::any_cast<std::string>(data);
        activeWhenFilled = gameObject()->activeSelf();
    }
};

struct LabelView : engine::Copyable<LabelView, View> {
    std::optional<std::vector<std::any>> data;
    int generated = 0;
    // No value means missing data, which is distinct from a list with no elements.
    std::optional<std::vector<std::any>> GetData() override { return data; }
    void Generate() override {
        ++generated;
        View::Generate();
    }
};

class ViewTest : public UiTest {
  protected:
    ViewTest() {
        engine::GameObject* prefab = engine::GameObject::CreateTemplate("Row");
        prefab->AddComponent<LabelItem>();
        // Copies of an inactive prefab start inactive, which lets the view fill them before they
        // are seen.
        prefab->SetActive(false);
        engine::GameObject* go = engine::GameObject::Create("List");
        // Kept inactive until the prefab and parent are set, so the view does not become active
        // without them.
        go->SetActive(false);
        view = go->AddComponent<LabelView>();
        view->itemPrefab = prefab;
        view->parent = engine::GameObject::Create("Content", go->transform())->transform();
        go->SetActive(true);
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& item : view->Items())
            out.push_back(static_cast<LabelItem*>(item.get())->label);
        return out;
    }
    // Wraps each text as a std::string, the exact type LabelItem casts back to.
    static std::vector<std::any> Texts(std::vector<std::string> texts) {
        return std::vector<std::any>(texts.begin(), texts.end());
    }

    LabelView* view = nullptr;
};

TEST_F(ViewTest, StartBuildsOneActiveItemPerElementWithIndexesInDataOrder) {
    view->data = Texts({"first", "second", "third"});
    Frames(1);
    EXPECT_EQ(view->generated, 1);
    EXPECT_THAT(Labels(), ElementsAre("first", "second", "third"));
    ASSERT_EQ(view->Items().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Item* item = view->Items()[static_cast<size_t>(i)].get();
        EXPECT_EQ(item->Index(), i);
        EXPECT_EQ(item->GetView(), view);
        EXPECT_TRUE(item->gameObject()->activeSelf());
        EXPECT_FALSE(static_cast<LabelItem*>(item)->activeWhenFilled); // filled before it is shown
        EXPECT_EQ(item->transform()->parent(), view->parent.get());
    }
}

TEST_F(ViewTest, GeneratingAgainLeavesExactlyOneSetOfItems) {
    view->data = Texts({"a", "b"});
    Frames(1);
    view->data = Texts({"x", "y", "z"});
    view->Generate();
    Frames(1);
    EXPECT_THAT(Labels(), ElementsAre("x", "y", "z"));
    // Two old items left under the parent would make this 5.
    EXPECT_EQ(view->parent->childCount(), 3);
    EXPECT_EQ(view->Items()[2]->Index(), 2);
}

TEST_F(ViewTest, EmptyOrMissingDataLeavesNoItems) {
    view->data = Texts({"a"});
    Frames(1);
    // Covers an empty list first and then missing data; the item built beforehand proves that
    // generating from nothing also clears.
    for (auto data : {std::optional<std::vector<std::any>>(std::vector<std::any>{}),
                      std::optional<std::vector<std::any>>()}) {
        view->data = data;
        view->Generate();
        Frames(1);
        EXPECT_TRUE(view->Items().empty());
        EXPECT_EQ(view->parent->childCount(), 0);
    }
}

} // namespace
