#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"

namespace engine::ui {

class RectTransform;

// The root of a UI hierarchy, drawn over the world in screen pixels.
//
// A canvas whose object has no canvas above it is a root canvas: it sizes its
// RectTransform to the screen divided by its scale factor and scales it by
// that factor, so the elements under it are laid out in canvas units and their
// world positions are screen pixels (origin bottom-left, y up). Root canvases
// are drawn in order of sorting order (lower first), then in the order they
// were enabled; each draws its hierarchy in order (parents before children,
// siblings in order), later elements over earlier ones. A canvas under
// another canvas is part of that canvas's hierarchy.
//
// The object must carry a RectTransform (GameObject::CreateWith<RectTransform>).
class Canvas : public Copyable<Canvas> {
  public:
    enum class RenderMode { ScreenSpaceOverlay };

    RenderMode renderMode() const { return RenderMode::ScreenSpaceOverlay; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Screen pixels per canvas unit (set by a CanvasScaler when there is one).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    // Sprite pixels per canvas unit at scale 1 are sprite.pixelsPerUnit / this.
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100.0f; }

    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is a root).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The screen area the canvas covers, in pixels.
    Rect pixelRect() const;

    // Every enabled canvas, roots and nested, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // Enabled root canvases in drawing order.
    static std::vector<Canvas*> rootCanvasesInOrder();
    // Lays out every canvas now (sizes, layout groups), as the frame does before input and drawing.
    static void ForceUpdateCanvases();

    // Places the root canvas's rectangle over the screen.
    void UpdateRootRect();
    // Whether the scale factor or the reference pixels per unit changed since
    // the last call: the sizes texts and images ask for depend on both, so the
    // layout pass then lays out the whole hierarchy.
    bool TakeLayoutScaleChange();
    uint64_t enableOrder() const { return enableOrder_; }

    Canvas() = default;
    // A copy has the settings, not the place in the list of enabled canvases.
    Canvas(const Canvas&) = default;
    ~Canvas() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    // A copy joins the live canvases and lays itself out on its own.
    Transient<uint64_t> enableOrder_;
    Transient<bool> registered_;
    Transient<float> laidScaleFactor_;
    Transient<float> laidPixelsPerUnit_;
};

} // namespace engine::ui
