/*
 * Assembles album and info popup templates in code, runs them over the board's scene and reads
 * back what the album shows. SetUp registers the two builders under the popups' frame paths, which
 * is how showing a popup by its type reaches them. A test seeds its records first, then calls
 * Start, which replaces the application and sets the stack, and then OpenAlbum, which needs that
 * stack. The static readers walk the children of the album's content, so they see headings and
 * sections in list order.
 */
#pragma once
// The board's headless game scene (tests/board) with a canvas holding the
// popup stack, and small stand-ins for the album's templates: a scroll view
// 800 x 600 whose content stacks 100-unit headings and one-column sections of
// 200-unit cards, so that where a card sits in the view is easy to work out.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixture.h"
#include "foundation/Settings.h"
#include "model/GameData.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/PresidentInfoPopup.h"
#include "screens/PresidentItem.h"
#include "screens/PresidentsPopup.h"
#include "screens/PresidentsView.h"
#include "screens/UIExtensions.h"
#include "ui/StackUI.h"

namespace album_test {

using engine::GameObject;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// These heights let a test work out the scroll range: one heading and twelve cards take 100 + 12 *
// 200 = 2500 units, 1900 more than the view shows.
constexpr float HeadingHeight = 100.0f;
constexpr float CardHeight = 200.0f;
constexpr float ViewHeight = 600.0f;

// A null parent makes a template root instead of an object in the scene.
inline RectTransform* UiRect(const std::string& name, engine::Transform* parent, glm::vec2 size = {0, 0},
                             bool stretch = false) {
    GameObject* go = parent ? GameObject::CreateWith<RectTransform>(name, parent)
                            : GameObject::CreateTemplateWith<RectTransform>(name);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With the anchors on the parent's opposite corners the size is added to the parent's own, so
    // {0, 0} fills the parent exactly.
    if (stretch) rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta(size);
    return rt;
}

inline Text* UiText(const std::string& name, engine::Transform* parent) {
    return UiRect(name, parent, {300, 40})->gameObject()->AddComponent<Text>();
}

// The live part is root, panel, scroll view and content; the prototypes for headings, cards and
// sections sit beside the panel in a holder that is switched off. The popup's fields tie the two
// together: title and listPrefab name the prototypes, and parent names the content the list goes
// into.
inline GameObject* AlbumTemplate() {
    RectTransform* root = UiRect("PresidentsPopup", nullptr, {0, 0}, true);
    auto* popup = root->gameObject()->AddComponent<PresidentsPopup>();
    RectTransform* panel = UiRect("Panel", root, {900, 1400});
    popup->mainC = panel;

    RectTransform* view = UiRect("Scroll", panel, {800, ViewHeight});
    auto* scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetHorizontal(false);
    RectTransform* content = UiRect("Content", view);
    // Anchored along the view's top edge with the pivot at its own top, the content keeps its
    // upper edge in place and grows downwards as its height changes.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0, 0});
    auto* column = content->gameObject()->AddComponent<engine::ui::VerticalLayoutGroup>();
    // The column sets its children's heights from their preferred heights, and spare space is not
    // shared out among them, so cards and headings keep the sizes the tests reckon with.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(false);
    // The content starts with height 0; the fitter raises it to the sum the column asks for.
    // Without it there would be no range to scroll through.
    content->gameObject()->AddComponent<engine::ui::ContentSizeFitter>()->SetVerticalFit(
        engine::ui::ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);

    RectTransform* templates = UiRect("Templates", root);
    templates->gameObject()->SetActive(false);

    RectTransform* heading = UiRect("Heading", templates, {800, HeadingHeight});
    // The column goes by preferred height, not by the size of the rectangle, so the 100 units have
    // to be stated here as well.
    heading->gameObject()->AddComponent<engine::ui::LayoutElement>()->SetPreferredHeight(HeadingHeight);
    UiText("Title", heading);

    // The card: the number outside the content group, the new badge inside it.
    RectTransform* card = UiRect("Card", templates, {800, CardHeight});
    auto* item = card->gameObject()->AddComponent<PresidentItem>();
    item->bg = card->gameObject()->AddComponent<Image>();
    item->bgActive = board_test::Picture("card_active");
    item->bgLock = board_test::Picture("card_lock");
    item->index = UiText("Index", card);
    RectTransform* main = UiRect("Main", card, {0, 0}, true);
    // A locked card has this group switched off. The badge lies inside it, so it can be active
    // itself and still not be visible.
    item->main = main->gameObject();
    item->avatar = UiRect("Avatar", main, {10, 10})->gameObject()->AddComponent<Image>();
    item->name = UiText("Name", main);
    item->info = UiText("Info", main);
    item->newPresidentIcon = UiRect("NewBadge", main, {20, 20})->gameObject();

    RectTransform* section = UiRect("Section", templates, {800, 0});
    auto* grid = section->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
    // One column of fixed cells makes a section's height follow from its card count: 12 cards give
    // 2400 units, 8 cards give 1600.
    grid->SetCellSize({800, CardHeight});
    grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    auto* list = section->gameObject()->AddComponent<PresidentsView>();
    list->itemPrefab = card->gameObject();
    // The cards' parent is the section itself, the object that carries the grid, so the grid lays
    // them out.
    list->parent = section;

    // The holder hides the prototypes only while they are under it, so they are also switched off
    // in their own right.
    for (RectTransform* t : {heading, card, section})
        t->gameObject()->SetActive(false);
    popup->title = heading->gameObject();
    popup->listPrefab = section->gameObject();
    popup->parent = content;
    popup->scrollRect = scroll;
    return root->gameObject();
}

inline GameObject* InfoTemplate() {
    RectTransform* root = UiRect("PresidentInfoPopup", nullptr, {0, 0}, true);
    auto* popup = root->gameObject()->AddComponent<PresidentInfoPopup>();
    RectTransform* panel = UiRect("Panel", root, {800, 800});
    popup->mainC = panel;
    popup->name = UiText("Name", panel);
    popup->des = UiText("Description", panel);
    popup->year = UiText("Year", panel);
    popup->icon = UiRect("Icon", panel, {10, 10})->gameObject()->AddComponent<Image>();
    return root->gameObject();
}

class AlbumTest : public board_test::BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Functions are registered here, not finished objects, so a test can put another builder
        // in place before it calls Start.
        engine::Resources::RegisterTemplateBuilder(FrameTemplatePath<PresidentsPopup>(), AlbumTemplate);
        engine::Resources::RegisterTemplateBuilder(FrameTemplatePath<PresidentInfoPopup>(), InfoTemplate);
        // The picture is registered under the icon id and named after it, which lets a test tell a
        // card's portrait by comparing the sprite's name with the record's icon.
        for (const auto& theme : ThemeResource::Require().Themes())
            for (const auto& level : theme->sprites)
                engine::Resources::RegisterAsset<engine::Sprite>(level->icon,
                                                                 board_test::Picture(level->icon));
    }

    static const std::shared_ptr<Theme>& ThemeAt(int index) { return ThemeResource::Require()[index]; }

    // Stores a record for a theme that is not the current one.
    static void SeedOther(int themeIndex, const std::vector<board_test::CellState>& cells) {
        // The cells fill the board from index 0 and the remaining places keep the new record's
        // defaults. The list must not be longer than the board.
        GameData record;
        for (size_t i = 0; i < cells.size(); ++i)
            record.board->data[i]->Set(cells[i].level, cells[i].type);
        ThemeAt(themeIndex)->SetGameData(record);
    }

    // Plays the current theme's seeded board, with the popup stack on a canvas.
    void Start() {
        // The old application is destroyed before the new one is made; assigning straight away
        // would have both alive at once.
        app.reset();
        app = std::make_unique<engine::Application>();
        app->isHeadless = true;
        app->LoadScene([this](engine::Scene&) {
            BuildScene();
            GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<engine::ui::Canvas>();
            // The board's scene may bring its own stack; popups are laid out only on a canvas.
            stack = StackUI::Instance();
            if (!stack) {
                stack = UiRect("StackUI", canvas->transform())->gameObject()->AddComponent<StackUI>();
            } else {
                stack->transform()->SetParent(canvas->transform(), false);
            }
            // Either way the stack must sit on a RectTransform for this cast to hold. It is then
            // stretched over the whole canvas, whatever layout it came with.
            auto* rt = static_cast<RectTransform*>(stack->transform());
            rt->SetAnchors({0, 0}, {1, 1});
            rt->SetSizeDelta({0, 0});
        });
        Frames(2);
        // A failed assertion here returns from Start, not from the test that called it.
        ASSERT_TRUE(Running());
    }

    PresidentsPopup* OpenAlbum() {
        stack->Show<PresidentsPopup>(std::any{}, false, true);
        // The result is null when the album did not become the top frame, so callers check it
        // before use.
        auto* album = dynamic_cast<PresidentsPopup*>(stack->Current());
        Frames(1); // the album builds its sections when it starts
        return album;
    }

    // A child of the content without a PresidentsView counts as a heading and must have a Text
    // somewhere below it; the search includes inactive objects.
    static std::vector<std::string> Headings(PresidentsPopup* album) {
        std::vector<std::string> out;
        for (engine::Transform* child : album->parent->children())
            if (!child->gameObject()->GetComponent<PresidentsView>())
                out.push_back(child->gameObject()->GetComponentInChildren<Text>(true)->text());
        return out;
    }

    static std::vector<PresidentsView*> Sections(PresidentsPopup* album) {
        std::vector<PresidentsView*> out;
        for (engine::Transform* child : album->parent->children())
            if (auto* view = child->gameObject()->GetComponent<PresidentsView>()) out.push_back(view);
        return out;
    }

    // How far a card's centre is from the middle of the album's view.
    static float OffCentre(PresidentsPopup* album, PresidentItem* card) {
        // The card's bounds are measured in the view's own space, so scrolling changes the result.
        // The sign tells the side, which is why the tests compare the absolute value.
        const engine::Transform* view = album->scrollRect->transform();
        return UIExtensions::TransformBoundsTo(static_cast<RectTransform*>(card->transform()), view).center.y;
    }

    // Runs frames until at least `seconds` of game time have passed.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }

    engine::LogCapture log;
    // Null until Start has run.
    StackUI* stack = nullptr;
};

} // namespace album_test
