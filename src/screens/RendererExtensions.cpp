/*
 * Decides whether a rectangle is on screen by counting its corners there. Both public tests rest
 * on that one count: four means fully visible, one or more means visible. A missing rectangle or
 * camera counts zero, so both tests answer false.
 */
#include "screens/RendererExtensions.h"

#include <glm/vec3.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

int RendererExtensions::CountCornersVisibleFrom(const engine::ui::RectTransform* rectTransform,
                                                const engine::Camera* camera) {
    if (!rectTransform || !camera) return 0;
    glm::vec3 corners[4];
    rectTransform->GetWorldCorners(corners);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    int visible = 0;
    for (const glm::vec3& corner : corners) {
        const glm::vec3 s = camera->WorldToScreenPoint(corner);
        // On a screen 1080 pixels wide, x = 0 counts and x = 1080 does not, since the last column
        // starts at 1079.
        if (s.x >= 0.0f && s.x < width && s.y >= 0.0f && s.y < height) ++visible;
    }
    return visible;
}

bool RendererExtensions::IsFullyVisibleFrom(const engine::ui::RectTransform* rectTransform,
                                            const engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool RendererExtensions::IsVisibleFrom(const engine::ui::RectTransform* rectTransform,
                                       const engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}
