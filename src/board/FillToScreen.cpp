/*
 * Scales a sprite to the size of the camera's view each time the component is enabled. Width and
 * height are fitted separately, so a picture of other proportions than the screen is distorted
 * rather than cropped.
 */
#include "board/FillToScreen.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

void FillToScreen::OnEnable() {
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
    if (!camera) camera = engine::Camera::main();
    ResizeSpriteToScreen(sprite.get());
}

void FillToScreen::ResizeSpriteToScreen(engine::SpriteRenderer* sr) {
    if (!sr) {
        engine::Log::ErrorOnce(GetInstanceID(),
                               fmt::format("The background on {0} has no SpriteRenderer: it is "
                                           "not stretched to the view",
                                           gameObject()->name()));
        return;
    }
    engine::Transform* t = sr->transform();
    // Undoes any earlier stretch first, so the returns below leave the picture at its natural
    // size.
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Without a picture or a camera there is nothing to measure against.
    if (!sr->sprite() || !camera) return;
    const glm::vec2 size = sr->sprite()->size();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes; the divisions below need all three values above zero.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || engine::Screen::height() <= 0) return;
    // The orthographic size is half the view's height. With 9.6 on a 1080 × 1920 screen the view
    // is 19.2 by 10.8 units, and a sprite 5.4 wide and 9.6 tall gets scale 2 on both axes.
    const float worldHeight = 2.0f * camera->orthographicSize();
    const float worldWidth = worldHeight / static_cast<float>(engine::Screen::height()) *
                             static_cast<float>(engine::Screen::width());
    t->SetLocalScale({worldWidth / size.x, worldHeight / size.y, 0.0f});
}
