#include "content/templates/SquarePrefab.h"

#include "board/BoardLayers.h"
#include "board/SquareView.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace content::templates {
namespace {

const engine::Color kGold = engine::Color::Hex(0xFFD23F);
const engine::Color kNavy = engine::Color::Hex(0x1B2A4A);
// Width of the name's lines on the plate, in pixels at 100 per unit.
constexpr int kNameWrap = 146;

// Light text on art: white fill, dark outline.
engine::TextMesh* AddLabel(engine::GameObject* go, int fontSize, int outline, int sortingOrder) {
    auto* text = go->AddComponent<engine::TextMesh>();
    engine::TextStyle style;
    style.outline = outline;
    style.outlineColor = kNavy;
    style.align = engine::TextAlign::Center;
    text->SetStyle(style);
    text->SetFontSize(fontSize);
    text->SetAnchor(engine::TextAnchor::MiddleCenter);
    text->SetSortingOrder(sortingOrder);
    return text;
}

} // namespace

engine::GameObject* BuildSquarePrefab() {
    engine::GameObject* root = engine::GameObject::CreateTemplate("SquarePrefab");
    root->SetLayer(BoardLayers::Character);
    auto* view = root->AddComponent<SquareView>();
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->SetSize({2.3f, 3.1f, 0.0f});

    engine::GameObject* tile = engine::GameObject::Create("Tile", root->transform());
    tile->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
    auto* tileRenderer = tile->AddComponent<engine::SpriteRenderer>();
    tileRenderer->SetSortingOrder(kTileSortingOrder);

    engine::GameObject* main = engine::GameObject::Create("Main", root->transform());
    main->transform()->SetLocalPosition({0.0f, -0.72f, 0.0f});

    engine::GameObject* info = engine::GameObject::Create("Info", root->transform());
    info->transform()->SetLocalPosition({0.0f, -1.22f, 0.0f});
    engine::GameObject* plate = engine::GameObject::Create("Plate", info->transform());
    auto* plateRenderer = plate->AddComponent<engine::SpriteRenderer>();
    plateRenderer->SetSortingOrder(kPlateSortingOrder);
    // The plate's picture has its number disc centred 0.8 units left of the
    // middle and room for the name over the 1.5 units right of it, on two
    // lines: a first name and a surname each read at full size.
    engine::GameObject* number = engine::GameObject::Create("Number", plate->transform());
    number->transform()->SetLocalPosition({-0.8f, 0.0f, 0.0f});
    engine::TextMesh* index = AddLabel(number, 30, 3, kPlateTextSortingOrder);
    engine::GameObject* label = engine::GameObject::Create("Name", plate->transform());
    label->transform()->SetLocalPosition({0.3f, 0.0f, 0.0f});
    engine::TextMesh* name = AddLabel(label, 30, 3, kPlateTextSortingOrder);

    engine::GameObject* bonus = engine::GameObject::Create("Bonus", root->transform());
    bonus->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    engine::TextMesh* amount = AddLabel(bonus, 36, 4, kBonusSortingOrder);
    amount->SetText("+0");
    // The fill stays white in the picture and takes the gold from the tint,
    // so the fade to `hide` keeps the colour while it clears.
    amount->SetColor(kGold);
    bonus->SetActive(false);

    view->name = name;
    view->index = index;
    view->nameWidth = kNameWrap / 100.0f;
    view->nameHeight = 0.8f;
    view->bonusWidth = 1.9f; // of the 2.4 between columns: a clear gap between neighbours
    view->normalBackgroundColor = engine::Color::white();
    view->pressBackgroundColor = engine::Color::Hex(0xFFC15A);
    view->hide = kGold.WithAlpha(0.0f);
    view->mainParent = main->transform();
    view->background = tileRenderer;
    view->infoBg = plateRenderer;
    view->info = info;
    view->bonus = bonus;
    // A cell starts free: no plate until a piece is drawn on it.
    info->SetActive(false);
    return root;
}

} // namespace content::templates
