/*
 * Turns a pointer position into a whole percent and draws the value back as fill, knob and label.
 * Input goes through SlideTo to Slide, which writes with the subclass's SetValue. Draw then reads
 * Value and Heard afresh, so the widgets show what the subclass kept.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/RectTransformUtility.h"

void Slider::Slide(int percent) {
    SetValue(std::clamp(percent, 0, 100));
    Draw();
}

void Slider::OnPointerDown(engine::ui::PointerEventData& eventData) {
    SlideTo(eventData);
}

void Slider::OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) {
    // The value follows the finger from its first movement.
    eventData.useDragThreshold = false;
}

void Slider::OnDrag(engine::ui::PointerEventData& eventData) {
    SlideTo(eventData);
}

void Slider::SlideTo(const engine::ui::PointerEventData& eventData) {
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    glm::vec2 local;
    if (!rect || !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position, local))
        return;
    const engine::Rect& r = rect->rect();
    if (r.width <= 0) return;
    // With xMin -100 and width 200, local.x 30 gives 0.65, so 65 percent; a finger past either end
    // is held there.
    const float t = std::clamp((local.x - r.xMin()) / r.width, 0.0f, 1.0f);
    const int percent = static_cast<int>(std::lround(t * 100.0f));
    if (percent != Value()) Slide(percent);
}

void Slider::OnEnable() {
    // No clamped value or heard flag equals -1, so the Draw below can't take its early return.
    drawnValue_ = drawnHeard_ = -1;
    Draw();
}

void Slider::Draw() {
    const int value = std::clamp(Value(), 0, 100);
    const int heard = Heard() ? 1 : 0;
    if (value == drawnValue_ && heard == drawnHeard_) return;
    drawnValue_ = value;
    drawnHeard_ = heard;
    const float t = static_cast<float>(value) / 100.0f;
    if (fill) {
        fill->SetFillAmount(t);
        fill->SetColor(heard ? fillOn : fillOff);
    }
    if (knob) {
        if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) {
            const engine::Rect& r = rect->rect();
            glm::vec2 at = knob->anchoredPosition();
            // An offset from the rectangle's centre: xMin 0, width 200 and t 0.4 give 80 - 100 =
            // -20.
            at.x = r.xMin() + r.width * t - r.centerX();
            knob->SetAnchoredPosition(at);
        }
    }
    if (label) label->SetText(std::to_string(value) + "%");
}
