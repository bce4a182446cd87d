#include "content/templates/TransferTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "board/effects/SkeletonGraphic.h"
#include "board/effects/TransferEffect.h"
#include "content/ContentAssets.h"
#include "platform/anim/Ease.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content::templates {
namespace {

using engine::ui::RectTransform;

constexpr float kSlide = 0.45f;
constexpr float kClosedHold = 0.1f;
// Key frames per slide: the runtime's keys are linear, the curve is sampled.
constexpr int kSamples = 10;
const engine::Color kFade = engine::Color::Hex(0xFFF4DC);

// Keys of a slide of the root bone from `from` to `to` along x.
std::vector<engine::BoneTimeline::Key> Slide(float start, float from, float to, engine::Ease ease) {
    std::vector<engine::BoneTimeline::Key> keys;
    // A late slide needs a key at 0 to hold the bone at `from` until `start`. With start 0 the
    // first sample already falls there, so no second key shares its time.
    if (start > 0) keys.push_back({0.0f, {from, 0.0f}});
    for (int i = 0; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        // For a left half 5.4 wide closing with InQuad, t = 0.5 gives x = -5.4 + 5.4 * 0.25 =
        // -4.05 at 0.225 s.
        keys.push_back({start + t * kSlide, {from + (to - from) * engine::EaseValue(ease, t), 0.0f}});
    }
    return keys;
}

std::shared_ptr<engine::SkeletonData> Curtain(bool left, const std::shared_ptr<engine::Sprite>& picture) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = left ? "curtain/left" : "curtain/right";
    const int root = data->AddBone("root");
    const int slot = data->AddSlot("velvet", root, "velvet");
    data->AddAttachment(slot, {"velvet", picture, {0.0f, 0.0f}});
    // One picture width towards the half's own side, negative for the left. "in" starts here and
    // "out" ends here, and both meet at x 0, so "out" can follow "in" without a jump.
    const float away = (picture ? picture->size().x : 5.4f) * (left ? -1.0f : 1.0f);
    data->AddAnimation("in", kSlide).Translate(root, Slide(0.0f, away, 0.0f, engine::Ease::InQuad));
    // The length includes the hold: the last key lies at 0.1 + 0.45 = 0.55 s, where the animation
    // ends.
    data->AddAnimation("out", kClosedHold + kSlide)
        .Translate(root, Slide(kClosedHold, 0.0f, away, engine::Ease::InOutSine));
    return data;
}

const char* CurtainId(bool left) {
    return left ? "curtain/left" : "curtain/right";
}
glm::vec2 CurtainPivot(bool left) {
    return {left ? 1.0f : 0.0f, 0.5f};
}
std::shared_ptr<engine::Sprite> CurtainPicture(bool left) {
    return ContentAssets::Sprite(CurtainId(left), CurtainPivot(left));
}

// The zero size delta makes the rectangle exactly the area between the anchors. The object must
// already have a RectTransform.
RectTransform* Stretch(engine::GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

engine::SkeletonAnimation* Half(engine::Transform* parent, bool left, bool withPicture) {
    engine::GameObject* go = engine::GameObject::CreateWith<RectTransform>(left ? "Left" : "Right", parent);
    // The meeting edge on the middle of the screen.
    Stretch(go, {left ? 0.0f : 0.5f, 0.0f}, {left ? 0.5f : 1.0f, 1.0f}, {left ? 1.0f : 0.0f, 0.5f});
    std::shared_ptr<engine::Sprite> picture;
    try {
        if (withPicture) picture = CurtainPicture(left);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Curtain picture: ") + e.what());
    }
    auto* figure = engine::SkeletonAnimation::AddTo(go, Curtain(left, picture));
    // Drawn by the canvas, not by the world camera.
    figure->meshRenderer()->SetEnabled(false);
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->skeletonAnimation = figure;
    graphic->referenceSize = picture ? picture->size() : glm::vec2(5.4f, 19.2f);
    go->SetActive(false);
    return figure;
}

// New halves in place of the old ones (destroyed at the end of the frame,
// when the old ones' animation events are over).
void PutHalves(TransferEffect& effect, bool withPictures) {
    for (engine::SkeletonAnimation* old : {effect.sLeft.get(), effect.sRight.get()})
        if (old) engine::Destroy(old->gameObject());
    effect.sLeft = Half(effect.transform(), true, withPictures);
    effect.sRight = Half(effect.transform(), false, withPictures);
    effect.left = effect.sLeft->gameObject()->GetComponent<RectTransform>();
    effect.right = effect.sRight->gameObject()->GetComponent<RectTransform>();
}

// Once the halves that showed them are gone, the pictures go too.
engine::Routine LetCurtainsGo() {
    co_await engine::NextFrame{};
    for (bool left : {true, false})
        ContentAssets::LetGoIfUnused(CurtainId(left), CurtainPivot(left));
}

// Only dressed halves hold the pictures: no transition playing, no curtains in memory.
void DressHalves(TransferEffect& effect, bool withPictures) {
    PutHalves(effect, withPictures);
    if (!withPictures) effect.StartRoutine(LetCurtainsGo());
}

} // namespace

engine::GameObject* BuildTransferTemplate() {
    engine::GameObject* root = engine::GameObject::CreateTemplateWith<RectTransform>("TransferEffect");
    root->AddComponent<engine::ui::Canvas>()->SetSortingOrder(kTransferSortingOrder);
    auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080.0f, 1920.0f});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* effect = root->AddComponent<TransferEffect>();

    engine::GameObject* mini =
        engine::GameObject::CreateWith<RectTransform>("MiniTransfer", root->transform());
    Stretch(mini, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f});
    auto* image = mini->AddComponent<engine::ui::Image>();
    image->SetColor(kFade.WithAlpha(0.0f));
    mini->SetActive(false);
    effect->miniTransfer = image;

    effect->dressHalves = DressHalves;
    PutHalves(*effect, false);
    return root;
}

void RegisterTransferTemplates() {
    engine::Resources::RegisterTemplateBuilder(kTransferEffectPath, BuildTransferTemplate);
}

TransferEffect* CreateTransferEffect() {
    const engine::GameObject* templ = engine::Resources::Load(kTransferEffectPath);
    if (!templ) {
        engine::Log::Error(std::string("Template ") + kTransferEffectPath + " not found");
        return nullptr;
    }
    // The curtains' pictures are drawn for the first Run (ahead of it once
    // the board is up, where pictures are drawn on workers: ContentAssets::Foresee).
    return engine::Instantiate(templ)->GetComponent<TransferEffect>();
}

} // namespace content::templates
