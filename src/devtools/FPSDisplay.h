#pragma once
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

// The smoothed frame time and frame rate in the screen's top-left corner.
class FPSDisplay : public engine::Copyable<FPSDisplay> {
  public:
    // "16.7 ms (60 fps)" for a frame time of 1/60 s.
    static std::string Text(float deltaTime);
    // The label's font size and rectangle (top-left origin) on a screen of w × h pixels.
    static int FontSize(int height) { return height * 2 / 100; }
    static engine::Rect LabelRect(int width, int height) {
        return {0, 0, static_cast<float>(width), static_cast<float>(height * 2 / 100)};
    }
    static constexpr engine::Color TextColor{0.0f, 0.0f, 0.5f, 1.0f};

    // Seconds, smoothed over the last frames.
    float DeltaTime() const { return deltaTime; }

  protected:
    void Update() override;
    void OnGUI() override;

  private:
    float deltaTime = 0;
};
