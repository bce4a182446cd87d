#pragma once

namespace engine {
class Application;
class RenderDevice;
} // namespace engine

// The busiest scene's frame time in the real frame loop, the same in a window
// and in a page: over the board as it is, a new-president popup opens every
// two seconds (120 frames) and is dismissed after 1.5 s. After 180 frames of
// warming up (pictures drawn, textures uploaded), `frames` frames are
// measured: the step of each (everything the game does, drawing included, as
// the loop times it) and the whole frame, the step and the wait until the
// renderer has finished it (one pixel read back). Then one line
// "frame-bench: {json}" goes to the standard output and the game quits.
namespace FrameBench {

constexpr int kWarmUpFrames = 180;

void Install(engine::Application& app, engine::RenderDevice& device, int frames);

} // namespace FrameBench
