#pragma once
#include <memory>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

// A picture (or, without a sprite, a plain colour) filling its rectangle.
//
// Simple stretches the sprite over the rectangle (or fits it, keeping its
// aspect). Sliced keeps the sprite's borders at their size (border pixels ÷
// pixelsPerUnit canvas units) and stretches the edges and centre; borders
// wider than the rectangle shrink in proportion. Filled shows the part given
// by fillAmount: from one side (horizontal, vertical) or as a clock sweep
// around the centre (radial 360), measured on the rectangle as if it were
// square, like the common engines' fills.
class Image : public Copyable<Image, Graphic>, public ILayoutElement {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values for each method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return type_; }
    void SetType(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    // Clamped to [0, 1].
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v);

    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
    float pixelsPerUnit() const;
    bool hasBorder() const { return sprite_ && !sprite_->border().empty(); }
    // Sizes the rectangle to the sprite's pixels (anchors drawn together).
    void SetNativeSize();

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }

  protected:
    void OnPopulateMesh(UIMesh& mesh) override;

  private:
    Rect DrawingRect() const;
    void PopulateSimple(UIMesh& mesh, Color32 color) const;
    void PopulateSliced(UIMesh& mesh, Color32 color) const;
    void PopulateFilled(UIMesh& mesh, Color32 color) const;
    float PixelsPerUnitWith(float referencePixelsPerUnit) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float pixelsPerUnitMultiplier_ = 1.0f;
};

} // namespace engine::ui
