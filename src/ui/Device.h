#pragma once
#include <optional>

// What the interface needs to know about the device it runs on.
class Device {
  public:
    // Whether the screen has a notch to keep clear of. Desktop screens have none.
    static bool iPhoneX();
    // Whether the device is a tablet (the platform's answer, asked once).
    static bool IsTablet();
    // Replaces the detected answers (a device profile with a notch, tests); nullopt detects again.
    static void Override(std::optional<bool> notch, std::optional<bool> tablet = std::nullopt);

  private:
    // The answers of this run (its services hold them).
    struct Answers {
        std::optional<bool> _iPhoneX;
        std::optional<bool> isTablet;
    };
    static Answers& answers();
};
