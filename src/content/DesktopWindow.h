#pragma once
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/RenderDevice.h"

// The game's window on a desktop: F11 fills the screen or gives the window
// back, and where the window is, how large and whether it fills the screen are
// kept in the store, for the next start to open it the same way.
class DesktopWindow : public engine::Copyable<DesktopWindow> {
  public:
    static inline const std::string KEY = "WINDOW";
    // The smallest window side the game opens (as --size takes it); a kept
    // window smaller than that opens at this size.
    static constexpr int kSmallestSide = 64;

    // The placement kept in the store; none when there is none, or when the
    // entry is unreadable (logged: the window then opens as on a first start).
    // A side below kSmallestSide is raised to it.
    static std::optional<engine::WindowPlacement> Stored(bool log = true);
    static void Store(const engine::WindowPlacement& placement);

    void Update() override;

  private:
    std::optional<engine::WindowPlacement> stored_;
    bool read_ = false;
};
