#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/EventData.h"

namespace engine {
class Application;
class DrawList;
} // namespace engine

namespace engine::ui {

// The UI's place in the frame, installed on every application when it starts
// in a run (its layers join the render pass at the next input step):
//   input step:  after the input module, lays out the canvases and lets the
//                event system send this frame's pointer events;
//   render step: an overlay layer of the render pass draws the root canvases
//                over the world (sorting order, then hierarchy order), and a
//                last layer runs every behaviour's OnGUI (the immediate-mode
//                labels) on top.
class UISystem {
  public:
    static void Install(Application& app);

    // Scales the root canvases to the screen and runs layout.
    static void UpdateCanvases();
    // Lays out and draws every root canvas into `list` (the overlay layer; tests).
    static void DrawCanvases(DrawList& list);
    // Runs OnGUI of every running behaviour, drawing into `list`.
    static void RunOnGUI(DrawList& list);
    // Every raycast target under the screen point, topmost first.
    static void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results);
    // Only the topmost of them (what a pointer is over): false, `result` left
    // as it was, when there is none.
    static bool RaycastTopmost(glm::vec2 screenPoint, RaycastResult& result);

    struct Stats {
        int graphicsDrawn = 0;
        int meshRebuilds = 0;
    };
    static const Stats& lastFrameStats();
};

} // namespace engine::ui
