#pragma once
// The UI module's part of a Runtime (engine sources only).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Text.h"
#include "platform/ui/UISystem.h"

namespace engine {

class Application;
class RenderPass;

namespace ui {

class Canvas;
class EventSystem;
class Graphic;

// Line widths and heights of plain fills, kept for the run. A popup is a new
// copy of its template on every showing and lays its labels out again; the
// font's shaping is what that costs, and the answers never change. Ever new
// strings (coin amounts) are bounded by starting afresh when the table is full.
class TextMetrics {
  public:
    float Width(std::string_view s, const TextStyle& style) {
        key_.assign(style.font)
            .append(1, '\x1f')
            .append(std::to_string(style.size))
            .append(1, '\x1f')
            .append(s);
        if (auto it = widths_.find(key_); it != widths_.end()) return it->second;
        if (widths_.size() >= kMaxWidths) widths_.clear();
        const float w = static_cast<float>(TextCache::Instance().Measure(s, style).x);
        widths_.emplace(key_, w);
        return w;
    }
    int LineHeight(const TextStyle& style) {
        key_.assign(style.font).append(1, '\x1f').append(std::to_string(style.size));
        if (auto it = heights_.find(key_); it != heights_.end()) return it->second;
        const int h = TextCache::Instance().LineHeight(style);
        heights_.emplace(key_, h);
        return h;
    }

  private:
    static constexpr std::size_t kMaxWidths = 4096;
    std::string key_;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, int> heights_;
};

// The UI system's frame work: where it is installed and its reused walks.
struct SystemState {
    struct Item {
        Graphic* graphic;
        int clip;
        float alpha;
        bool blocksRaycasts;
    };
    struct Walk {
        std::vector<Item> items;
        std::vector<IntRect> clips;
    };
    std::weak_ptr<int> installed;
    Application* app = nullptr;
    std::weak_ptr<int> overlay;
    RenderPass* pass = nullptr;
    UISystem::Stats stats;
    Walk walk;        // reused between frames
    Walk raycastWalk; // the pointers' ray casts, several a frame
};

} // namespace ui

struct UiState {
    // Enabled canvases and event systems, in the order they were enabled.
    std::vector<ui::Canvas*> canvases;
    uint64_t canvasEnableCounter = 0;
    std::vector<ui::EventSystem*> eventSystems;
    ui::SystemState system;
    ui::TextMetrics textMetrics;
    // The draw list OnGUI draws into during the GUI step, and whether drawing outside it was reported.
    DrawList* guiList = nullptr;
    bool guiWarned = false;
};

} // namespace engine
