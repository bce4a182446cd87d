/*
 * Fits the interface to the screen it runs on. The canvas balance follows the screen's aspect,
 * with the size checked every frame against the one last used. Device keeps its notch and tablet
 * answers in the current GameServices, and SafeArea uses the notch answer to choose between the
 * inset and the built layout. SafeArea works from the layout it first recorded, so repeated calls
 * do not add up. The orientation helpers stand apart and use only the display's rotation and
 * configuration.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "foundation/GameServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/sdk/DeviceBridge.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/AndroidDeviceUtils.h"
#include "ui/Device.h"
#include "ui/ReScaleCanvas.h"
#include "ui/SafeArea.h"
#include "ui/iPhoneX.h"

// ---- ReScaleCanvas -------------------------------------------------------------

float ReScaleCanvas::MatchFor(float aspect) const {
    // Equal bounds would divide by zero: the balance is then a plain step.
    if (!(ratioMax > ratioMin)) return aspect >= ratioMax ? 1.0f : 0.0f;
    // With the default bounds 0.45 and 0.75, an aspect of 0.6 gives 0.5, an even balance.
    return std::clamp((aspect - ratioMin) / (ratioMax - ratioMin), 0.0f, 1.0f);
}

void ReScaleCanvas::ReScale() {
    auto* scaler = GetComponent<engine::ui::CanvasScaler>();
    // Leaves before the size is recorded, so Update tries again while the size still differs.
    if (!scaler || engine::Screen::height() <= 0) return;
    width_ = engine::Screen::width();
    height_ = engine::Screen::height();
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    scaler->SetMatchWidthOrHeight(MatchFor(aspect));
}

void ReScaleCanvas::Update() {
    if (engine::Screen::width() != width_ || engine::Screen::height() != height_) ReScale();
}

// ---- Device ------------------------------------------------------------------------

Device::Answers& Device::answers() {
    return GameServices::Current().Get<Answers>();
}

bool Device::iPhoneX() {
    auto& notch = answers()._iPhoneX;
    // Nothing is detected here: without an answer from Override it settles on false.
    if (!notch) notch = false;
    return *notch;
}

bool Device::IsTablet() {
    auto& tablet = answers().isTablet;
    if (!tablet) tablet = engine::DeviceBridge::IsTablet();
    return *tablet;
}

void Device::Override(std::optional<bool> notch, std::optional<bool> tablet) {
    // Both answers are replaced, so omitting `tablet` drops a cached one too. Areas already
    // enabled change only when applied or enabled again.
    answers() = {notch, tablet};
}

// ---- SafeArea ------------------------------------------------------------------------

engine::ui::RectTransform* SafeArea::Rect() const {
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (!rt)
        engine::Log::ErrorOnce(GetInstanceID(),
                               fmt::format("The safe area on {0} has no RectTransform: it keeps "
                                           "clear of nothing",
                                           gameObject()->name()));
    return rt;
}

void SafeArea::Remember(engine::ui::RectTransform* rt) {
    // Recorded once only, since later values may already hold the insets: y 10 with bottom 20 must
    // stay 30, not become 50.
    if (!anchoredPosition) anchoredPosition = rt->anchoredPosition();
    if (!offsetMin) offsetMin = rt->offsetMin();
    if (!offsetMax) offsetMax = rt->offsetMax();
}

bool SafeArea::PositionedByAnchor(const engine::ui::RectTransform* rt) {
    const glm::vec2 d = rt->anchorMax() - rt->anchorMin();
    // True when the anchors lie less than 0.01 apart (squared, 0.0001); a stretch along either
    // axis makes it false.
    return glm::dot(d, d) < 0.0001f;
}

void SafeArea::OnEnable() {
    if (Device::iPhoneX()) ApplyInsets();
}

void SafeArea::Apply() {
    if (Device::iPhoneX())
        ApplyInsets();
    else
        Restore();
}

void SafeArea::ApplyInsets() {
    engine::ui::RectTransform* rt = Rect();
    if (!rt) return;
    Remember(rt);
    if (PositionedByAnchor(rt)) {
        glm::vec2 p = *anchoredPosition;
        // The anchors coincide here, so the lower one speaks for both. Anything not at the bottom,
        // centred included, moves down by `top`.
        if (std::abs(rt->anchorMin().y) < 0.001f)
            p.y += bottom; // held at the bottom edge
        else
            p.y -= top;
        rt->SetAnchoredPosition(p);
    } else {
        // Insets of 40 at the top and 20 at the bottom shorten the rectangle by 60; its sides stay
        // put.
        rt->SetOffsetMin(*offsetMin + glm::vec2(0, bottom));
        rt->SetOffsetMax(*offsetMax - glm::vec2(0, top));
    }
}

void SafeArea::Restore() {
    engine::ui::RectTransform* rt = Rect();
    if (!rt) return;
    // This may be the first call, in which case the current layout becomes the one to keep.
    Remember(rt);
    if (PositionedByAnchor(rt)) {
        rt->SetAnchoredPosition(*anchoredPosition);
    } else {
        rt->SetOffsetMin(*offsetMin);
        rt->SetOffsetMax(*offsetMax);
    }
}

// ---- iPhoneX -----------------------------------------------------------------------------

void iPhoneX::OnEnable() {
    gameObject()->SetActive(false);
}

// ---- AndroidDeviceUtils ------------------------------------------------------------------

int AndroidDeviceUtils::DefaultOrientation(int rotation, int orientation) {
    const bool straight = rotation == ROTATION_0 || rotation == ROTATION_180;
    const bool turned = rotation == ROTATION_90 || rotation == ROTATION_270;
    // Portrait shown at a quarter turn means the device is naturally landscape. Undefined values
    // match neither case and give PORTRAIT.
    if ((straight && orientation == ORIENTATION_LANDSCAPE) || (turned && orientation == ORIENTATION_PORTRAIT))
        return LANDSCAPE;
    return PORTRAIT;
}

int AndroidDeviceUtils::GetDeviceDefaultOrientation() {
    // The platform bridge answers from the window; nothing to fetch and keep here.
    return DefaultOrientation(engine::DeviceBridge::DisplayRotation(),
                              engine::DeviceBridge::ConfigurationOrientation());
}
