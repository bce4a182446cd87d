/*
 * Draws immediate-mode text labels into the draw list that is current for the frame. BeginFrame
 * stores the list in the shared UI state and EndFrame takes it away, so Label works only between
 * the two. Label gets a texture for the text from the cache, places it by the style's anchor and
 * adds it as one rectangle.
 */
#include "platform/ui/GUI.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiState.h"

namespace engine::ui {
void GUI::BeginFrame(DrawList& list) {
    RuntimeParts::ui().guiList = &list;
}

void GUI::EndFrame() {
    RuntimeParts::ui().guiList = nullptr;
}

bool GUI::inFrame() {
    return RuntimeParts::ui().guiList != nullptr;
}

void GUI::Label(const Rect& position, const std::string& text, const GUIStyle& style) {
    if (!RuntimeParts::ui().guiList) {
        if (!RuntimeParts::ui().guiWarned) Log::Warning("GUI.Label is drawn only from OnGUI");
        // The flag is shared and is not reset here, so repeated calls log one warning.
        RuntimeParts::ui().guiWarned = true;
        return;
    }
    if (text.empty()) return;
    const int a = static_cast<int>(style.alignment);
    // Anchors are numbered row by row, three to a row: value 5 gives column 2, row 1, the middle
    // right.
    const int col = a % 3, row = a / 3;
    TextStyle ts;
    ts.font = style.font;
    ts.size = style.fontSize > 0 ? style.fontSize : 20;
    // Rendered in white; the style's colour is applied when the rectangle is added, so it is not
    // part of the cache request.
    ts.fill = Color::white();
    ts.align = col == 0 ? TextAlign::Left : col == 1 ? TextAlign::Center : TextAlign::Right;
    if (style.wordWrap && position.width > 0) ts.wrapWidth = static_cast<int>(position.width);
    std::shared_ptr<Texture> tex = TextCache::Instance().Get(text, ts);
    if (!tex) return;
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    const float x = col == 0   ? position.x
                    : col == 1 ? position.x + (position.width - w) * 0.5f
                               : position.x + position.width - w;
    const float yTop = row == 0   ? position.y
                       : row == 1 ? position.y + (position.height - h) * 0.5f
                                  : position.y + position.height - h;
    // Top-left GUI space to the engine's bottom-left screen space.
    const float screenTop = static_cast<float>(Screen::height()) - yTop;
    // The rectangle starts at its bottom edge: on a screen 1080 high, yTop 30 and h 24 give y =
    // 1026.
    RuntimeParts::ui().guiList->AddRect(tex.get(), Rect{x, screenTop - h, w, h}, {},
                                        Color32::From(style.textColor));
    // The list does not own the texture; the cache keeps it for this frame.
}

} // namespace engine::ui
