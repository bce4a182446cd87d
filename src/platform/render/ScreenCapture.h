#pragma once
#include <functional>
#include <string>

#include "platform/core/Image.h"

namespace engine {

class RenderDevice;

// Screenshots. A capture asked for during a frame is written once that frame
// has been drawn, before it is shown, so the file holds exactly what the
// player sees.
class ScreenCapture {
  public:
    // `done` (optional) receives whether the file was written.
    using Done = std::function<void(bool ok, const std::string& path)>;
    static void CaptureScreenshot(const std::string& path, Done done = {});
    static bool pending();
    // Writes the captures asked for so far from what `device` has drawn (the render pass calls it).
    static void WritePending(RenderDevice& device);
    static void DiscardPending();
};

// Writes `image` as a PNG file. On failure logs an error naming the file and
// the reason, and returns false; an existing file is replaced only by a
// complete new one.
bool SavePng(const Image& image, const std::string& path);
// Reads a PNG file into straight-alpha pixels; throws std::runtime_error naming the file.
Image LoadPng(const std::string& path);

} // namespace engine
