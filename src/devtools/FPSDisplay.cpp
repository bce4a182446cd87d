/*
 * Keeps a running average of the frame time in Update and draws it as a text label in OnGUI.
 */
#include "devtools/FPSDisplay.h"

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/GUI.h"

std::string FPSDisplay::Text(float deltaTime) {
    // Before the first frame has been timed there is no rate to show.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    return fmt::format("{0:.1f} ms ({1:.0f} fps)", deltaTime * 1000.0f, fps);
}

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame: from 0.010 s, a 0.020 s frame gives 0.011.
    // Unscaled time keeps it measuring while the game is paused.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::OnGUI() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    engine::ui::GUIStyle style;
    style.fontSize = FontSize(h);
    style.alignment = engine::TextAnchor::UpperLeft;
    style.textColor = TextColor;
    engine::ui::GUI::Label(LabelRect(w, h), Text(deltaTime), style);
}
