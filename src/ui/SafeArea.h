#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine::ui {
class RectTransform;
}

// Keeps a bar clear of a screen's notch: on a notched screen the rectangle
// moves (or, when stretched, shrinks) by the insets; elsewhere it keeps the
// layout it was built with.
class SafeArea : public engine::Copyable<SafeArea> {
  public:
    // Insets in canvas units.
    float top = 0;
    float bottom = 0;

    // The insets on a notched screen, the initial layout otherwise.
    void Apply();

  protected:
    void OnEnable() override;

  private:
    engine::ui::RectTransform* Rect() const;
    void Remember(engine::ui::RectTransform* rt);
    void ApplyInsets();
    void Restore();
    static bool PositionedByAnchor(const engine::ui::RectTransform* rt);

    std::optional<glm::vec2> anchoredPosition;
    std::optional<glm::vec2> offsetMin;
    std::optional<glm::vec2> offsetMax;
};
