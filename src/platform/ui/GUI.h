#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/render/TextMesh.h"

namespace engine {
class DrawList;
}

namespace engine::ui {

struct GUIStyle {
    int fontSize = 0; // pixels; 0 for the default size (20)
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color::white();
    bool wordWrap = false;
    std::string font; // empty for the default font
};

// Immediate-mode drawing for developer tools, called from OnGUI. Rectangles
// are in screen pixels with the origin at the top-left corner and y down,
// as immediate-mode GUIs have it (unlike the rest of the engine).
class GUI {
  public:
    static void Label(const Rect& position, const std::string& text, const GUIStyle& style);
    static void Label(const Rect& position, const std::string& text) { Label(position, text, GUIStyle{}); }

    // Around the OnGUI pass (the UI system does it); labels outside it draw nothing.
    static void BeginFrame(DrawList& list);
    static void EndFrame();
    static bool inFrame();
};

} // namespace engine::ui
