/*
 * Keeps the picture of one cell in step with its data. Set subscribes to the cell's value and type
 * events, and both lead to UpdateRender, which rebuilds the model and plate from the current theme
 * instead of adjusting them. Pressing, lifting and lighting only change what is visible on top of
 * that, so a redraw in between can replace the model they acted on. The idle animation keeps
 * itself going by starting a new clip when the last one completes. GenBonus makes separate labels
 * that remove themselves.
 */
#include "board/SquareView.h"

#include <algorithm>
#include <string>

#include "board/BoardAssets.h"
#include "board/Game.h"
#include "board/SubGame.h"
#include "foundation/PlayerOptions.h"
#include "model/GameData.h"
#include "model/GameResource.h"
#include "model/Logic.h"
#include "model/Square.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"

namespace {
using Halvane::Common::ListenerId;

// Together with the view's address this names the idle listener, so that OnIdleComplete removes
// the same one PlayIdle added.
constexpr std::uintptr_t kIdleTag = 1;
const char* const kIdleNames[2] = {"idle", "idle_blink"};
constexpr int kNameLines = 2;
constexpr float kNameMinScale = 0.5f;
// The income label's scale once it has popped up.
constexpr float kBonusPop = 1.2f;

// Level 0 stands in when there is no game, board or record, so a label can still be computed.
int RunningIncomeLevel() {
    if (Game* game = Game::Instance())
        if (::SubGame* board = game->SubGame())
            if (const auto& record = board->GameData()) return record->incomeLevel;
    return 0;
}
} // namespace

engine::GameObject* SquareView::MainModel() const {
    return main.get();
}

// The listeners are registered under this view's address, so they have to go before the address
// stops being valid.
SquareView::~SquareView() {
    Detach();
}

// The old cell is left first, or its changes would go on redrawing this view. A null cell only
// unbinds: UpdateRender returns early and the last picture stays.
void SquareView::Set(std::shared_ptr<::Square> cell) {
    Detach();
    square = std::move(cell);
    if (square) {
        // Guarded by a handle: a view destroyed without being disabled first
        // (a template, an object never activated) must not be called back.
        const engine::Ref<SquareView> self(this);
        const auto redraw = [self] {
            if (SquareView* v = self.get()) v->UpdateRender();
        };
        square->OnValueChange.Add(ListenerId::Of(this, &SquareView::UpdateRender), redraw);
        square->OnTypeChange.Add(ListenerId::Of(this, &SquareView::UpdateRender), redraw);
    }
    UpdateRender();
}

// The cell itself is kept, so this can run again on disable, destroy and destruction. After a
// disable the view no longer follows its cell until Set binds it again.
void SquareView::Detach() {
    if (!square) return;
    square->OnValueChange.Remove(ListenerId::Of(this, &SquareView::UpdateRender));
    square->OnTypeChange.Remove(ListenerId::Of(this, &SquareView::UpdateRender));
}

void SquareView::OnDisable() {
    Detach();
}

void SquareView::OnDestroy() {
    Detach();
}

// A cell that neither shows a model nor is empty keeps the model and plate it had; only the tile
// is refreshed.
void SquareView::UpdateRender() {
    if (!square) return;
    const std::shared_ptr<Theme>& current = ThemeResource::Require().CurrentTheme();
    // Without an area for the stored progress the tile keeps its picture.
    if (auto area = current->BackgroundData())
        if (background)
            if (auto tile = BoardAssets::Sprite(area->squareBg)) background->SetSprite(std::move(tile));

    if (square->CanShowModel()) {
        theme = current;
        squareExpression = theme->SquareExpression(square->Value());
        // Removed before the new one is looked up, so a level without a picture or template shows
        // no model, not that of the old level.
        RemoveModel();
        if (squareExpression) {
            if (const engine::GameObject* templ = BoardAssets::Template(squareExpression->prefab)) {
                engine::GameObject* model = engine::Instantiate(templ, mainParent.get());
                model->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
                model->SetActive(true);
                main = model;
                // The skeleton may sit on the template's root or on a child; the root is tried
                // first.
                animation = model->GetComponent<engine::SkeletonAnimation>();
                if (!animation) animation = model->GetComponentInChildren<engine::SkeletonAnimation>();
                PlayIdle();
            }
        }
        if (info) info->SetActive(true);
        if (infoBg) {
            infoBg->gameObject()->SetActive(true);
            if (auto resources = GameResource::Instance())
                infoBg->SetSprite(BoardAssets::Sprite(resources->GetInfoBackground(square->Value())));
        }
        if (squareExpression) {
            if (name) {
                FitName(squareExpression->name);
            }
            // The index counts from 0 and the plate from 1: index 0 reads "1".
            if (index) index->SetText(std::to_string(squareExpression->Index() + 1));
        }
    }
    if (square->IsEmpty()) {
        if (infoBg) infoBg->gameObject()->SetActive(false);
        if (info) info->SetActive(false);
        RemoveModel();
    }
    // Comes last because a model just built has to be hidden as well.
    if (square->IsDisable()) SetPress();
}

void SquareView::RemoveModel() {
    if (engine::GameObject* old = main.get()) {
        // Out of sight at once: the destruction itself waits for the frame's end.
        old->SetActive(false);
        engine::Destroy(old);
    }
    main = nullptr;
    animation = nullptr;
}

void SquareView::FitName(const std::string& text) {
    // The name wraps between words over the plate's width and keeps to two
    // lines, shrinking when a word or the name is too long for that. Its
    // breaks go into the text, so that every raster size draws the same lines.
    engine::TextStyle style = name->style();
    // Without a width there is no box to fit, so a scale left from an earlier fit is put back to
    // 1.
    if (nameWidth <= 0.0f) {
        name->SetText(text);
        name->SetCharacterSize(1.0f);
        return;
    }
    // The box is given in local units and fitted in pixels: a width of 2 at 100 pixels per unit
    // leaves 200 pixels for a line.
    const float ppu = name->pixelsPerUnit();
    style.size = name->fontSize();
    style.wrapWidth = 0;
    const engine::FittedText fitted =
        engine::FitText(text, style, nameWidth * ppu, nameHeight * ppu, kNameLines, kNameMinScale);
    name->SetStyle(style);
    name->SetText(fitted.text);
    name->SetCharacterSize(fitted.scale);
}

// Plays one of the two clips once, without looping, so that its completion can choose again. The
// upper bound of the random range is exclusive, which gives 0 or 1.
void SquareView::PlayIdle() {
    engine::SkeletonAnimation* a = animation.get();
    if (!a || !a->state()) return;
    engine::TrackEntry* idle = a->SetAnimation(0, kIdleNames[engine::Random::Range(0, 2)], false);
    // Reduced motion: the figures breathe at half the pace.
    if (idle) idle->timeScale = PlayerOptions::ReducedMotion() ? 0.5f : 1.0f;
    const engine::Ref<SquareView> self(this);
    a->state()->Complete.AddListener(this, kIdleTag, [self](engine::TrackEntry& entry) {
        if (SquareView* v = self.get()) v->OnIdleComplete(entry);
    });
}

void SquareView::OnIdleComplete(engine::TrackEntry& /*entry*/) {
    // Taken off before PlayIdle adds it again; otherwise the listeners would pile up and each
    // completion would start several clips.
    if (engine::SkeletonAnimation* a = animation.get())
        if (a->state()) a->state()->Complete.RemoveListener(this, kIdleTag);
    PlayIdle();
}

// Switches renderers and not the object, so the skeleton keeps running while hidden. Inactive
// children are included.
void SquareView::SetModelRenderers(bool enabled) {
    engine::GameObject* model = main.get();
    if (!model) return;
    for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
        r->SetEnabled(enabled);
}

void SquareView::SetPress() {
    SetModelRenderers(false);
}

void SquareView::Reset() {
    // A redraw hid the model of a disabled cell, and the end of a drag must not reveal it.
    if (square && square->IsDisable()) return;
    SetModelRenderers(true);
}

void SquareView::SetLifted(bool lifted) {
    engine::GameObject* plate = info.get();
    if (!plate) return;
    if (lifted) {
        plate->SetActive(false);
        return;
    }
    const engine::GameObject* model = main.get();
    // A piece whose model was switched off for a merge keeps its plate hidden. A model hidden only
    // by SetPress still counts as active, and a cell whose level has no model shows its plate too.
    if (square && square->CanShowModel() && (!model || model->activeSelf())) plate->SetActive(true);
}

// PlayerController marks the cells equal to the picked piece this way and undoes it with
// ResetBackground.
void SquareView::SetBackgroundPress() {
    if (background) background->SetColor(pressBackgroundColor);
}

void SquareView::ResetBackground() {
    if (background) background->SetColor(normalBackgroundColor);
}

// The plate grows to 1.5 in 0.2 seconds and returns in another 0.2 to a scale of 1, which is taken
// as its size at rest.
void SquareView::DoMerge() {
    if (!index) return;
    engine::Transform* plate = index->transform()->parent();
    if (!plate) return;
    engine::Tween::Scale(plate, 1.5f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([plate] {
        engine::Tween::Scale(plate, 1.0f, 0.2f);
    });
}

void SquareView::GenBonus() {
    if (!square || square->IsEmpty() || !bonus) return;
    engine::GameObject* label = engine::Instantiate(bonus.get(), transform());
    // The label becomes a child of the view, so it is moved to where the template stands in the
    // world.
    label->transform()->SetPosition(bonus->transform()->position());
    const SecuredDouble amount =
        (Logic::GetCharacterBonus(square->Value()) * Logic::GetRatioIncome(RunningIncomeLevel())).Round();
    if (auto* text = label->GetComponent<engine::TextMesh>()) {
        std::string caption = "+"; // appended, not concatenated: g++ 12 warns falsely on "+" + string
        caption += amount.FormattedString();
        text->SetText(caption);
        // Within its own column at its popped size, however long the amount.
        if (bonusWidth > 0.0f) {
            engine::TextStyle style = text->style();
            style.size = text->fontSize();
            // Measured at the popped size, so kBonusPop has to match the scale the label is
            // tweened to below. 200 pixels at 100 per unit is 2, popped 2.4; a bonusWidth of 1.2
            // then gives a character size of 0.5.
            const float width = static_cast<float>(engine::TextCache::Instance().Measure(caption, style).x) /
                                text->pixelsPerUnit() * kBonusPop;
            text->SetCharacterSize(width > bonusWidth ? bonusWidth / width : 1.0f);
        }
        // The fade starts after 0.2 seconds and lasts 1, so it ends together with the 1.2 second
        // drift.
        engine::Tween::Color(text, hide, 1.0f).SetDelay(0.2f).SetAmbient();
    }
    // The income labels are part of the board's idle motion: they do not keep the
    // frame rate up.
    engine::Tween::Scale(label->transform(), 1.2f, 0.25f).SetEase(engine::Ease::OutBack).SetAmbient();
    // Income labels drift up as they fade.
    engine::Tween::LocalMove(label->transform(),
                             label->transform()->localPosition() + glm::vec3(0.0f, 0.5f, 0.0f), 1.2f)
        .SetAmbient();
    label->SetActive(true);
    // The longest tween ends after 1.2 seconds, so the label is removed well after its last
    // motion.
    engine::Destroy(label, 3.0f);
}
