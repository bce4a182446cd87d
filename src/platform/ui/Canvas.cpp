/*
 * Keeps the list of enabled canvases, finds the root of a canvas hierarchy and fits a root's
 * rectangle to the screen. The list lives in RuntimeParts::ui() and holds plain pointers, entered
 * by OnEnable and taken out by OnDisable. Root status is not stored but found by walking up the
 * parents, so it follows reparenting and enabling.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/UiState.h"

namespace engine::ui {
namespace {

std::vector<Canvas*>& Registry() {
    return RuntimeParts::ui().canvases;
}

const Canvas* EnabledCanvasOn(const Transform* t) {
    for (const auto& c : t->gameObject()->components())
        if (detail::Is(c.get(), detail::kCanvas) && static_cast<const Canvas*>(c.get())->enabled())
            return static_cast<const Canvas*>(c.get());
    return nullptr;
}

} // namespace

void Canvas::SetScaleFactor(float f) {
    // Zero, negative and NaN factors become 1, which keeps the division in UpdateRootRect valid.
    scaleFactor_ = f > 0 ? f : 1.0f;
}

bool Canvas::isRootCanvas() const {
    const Transform* t = transform();
    // Starts at the parent, so a canvas never counts itself. Disabled canvases above are ignored:
    // a nested canvas becomes a root when they are switched off.
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (EnabledCanvasOn(p)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    const Transform* t = transform();
    // Runs to the top without stopping at the first hit, so with canvases A over B over C, C gets
    // A.
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (const Canvas* c = EnabledCanvasOn(p)) root = c;
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return detail::Is(t, detail::kRectTransform) ? static_cast<RectTransform*>(t) : nullptr;
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Registry();
}

std::vector<Canvas*> Canvas::rootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->isRootCanvas() && c->rectTransform()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->enableOrder() < b->enableOrder();
    });
    return roots;
}

void Canvas::ForceUpdateCanvases() {
    UISystem::UpdateCanvases();
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = scaleFactor_;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // On a 1920x1080 screen at factor 2 the size is 960x540 units. Scaled by 2 about its centre,
    // placed at (960, 540), it covers the screen exactly.
    rt->SetSizeDelta({w / s, h / s});
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
    if (rt->localScale() != glm::vec3(s, s, 1.0f)) rt->SetLocalScale({s, s, 1.0f});
    if (rt->localRotation() != glm::quat(1, 0, 0, 0)) rt->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

// Stores the new values as it reports them, so a second call without a further change returns
// false.
bool Canvas::TakeLayoutScaleChange() {
    if (laidScaleFactor_ == scaleFactor_ && laidPixelsPerUnit_ == referencePixelsPerUnit_) return false;
    laidScaleFactor_ = scaleFactor_;
    laidPixelsPerUnit_ = referencePixelsPerUnit_;
    return true;
}

void Canvas::Awake() {
    if (!rectTransform())
        Log::Error(
            fmt::format("The canvas on {0} has no RectTransform and draws nothing", gameObject()->name()));
}

void Canvas::OnEnable() {
    if (!registered_) {
        Registry().push_back(this);
        registered_ = true;
    }
    // Raised on every enable, so a canvas switched off and on again draws after the others of its
    // sorting order.
    enableOrder_ = ++RuntimeParts::ui().canvasEnableCounter;
    // The elements below may now belong to another root canvas, at another scale.
    if (Transform* t = transform()) t->MarkLayoutDirtyTree();
}

void Canvas::OnDisable() {
    if (Transform* t = transform()) t->MarkLayoutDirtyTree();
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    registered_ = false;
}

// Harmless after an earlier OnDisable, as removing an absent pointer changes nothing.
void Canvas::OnDestroy() {
    OnDisable();
}

Canvas::~Canvas() {
    // Covers a canvas destroyed while still listed, which would otherwise leave a dangling pointer
    // in the list.
    if (registered_) OnDisable();
}

} // namespace engine::ui
