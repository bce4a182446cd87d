#pragma once
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// A horizontal slider of whole percents (0..100) on its own rectangle: a
// press or a drag anywhere along it sets the value under the finger. The fill
// grows from the left edge, the knob sits at the value and the label shows
// "40%". Subclasses say where the value lives; the slider shows what they
// read in every frame, so a change made elsewhere shows at once.
class Slider : public engine::Behaviour,
               public engine::ui::IPointerDownHandler,
               public engine::ui::IInitializePotentialDragHandler,
               public engine::ui::IDragHandler {
  public:
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::RectTransform> knob;
    engine::Ref<engine::ui::Text> label;
    // The fill's colour while what it sets is heard, and while it is switched off.
    engine::Color fillOn = engine::Color::white();
    engine::Color fillOff = engine::Color(0.6f, 0.6f, 0.6f);

    virtual int Value() const = 0;
    virtual void SetValue(int percent) = 0;
    // False while what the slider sets is switched off (it still slides).
    virtual bool Heard() const { return true; }

    // Sets the value (held to 0..100) as a finger at that place would.
    void Slide(int percent);

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;

  protected:
    Slider() = default;
    Slider(const Slider& other) = default;
    void OnEnable() override;
    void LateUpdate() override { Draw(); }

  private:
    void SlideTo(const engine::ui::PointerEventData& eventData);
    void Draw();
    int drawnValue_ = -1;
    int drawnHeard_ = -1;
};
