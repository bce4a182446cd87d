#pragma once
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// Saves a series of screenshots, one per named device resolution, into a
// folder: for the store pages and for checking every layout at a glance.
class Screenshoter : public engine::Copyable<Screenshoter> {
  public:
    struct Resolution {
        std::string name;
        int width = 0;
        int height = 0;
        int widthDp = 0;
        int heightDp = 0;

        Resolution() = default;
        Resolution(std::string name, int width, int height)
            : Resolution(std::move(name), width, height, width, height) {}
        Resolution(std::string name, int width, int height, int widthDp, int heightDp)
            : name(std::move(name)), width(width), height(height), widthDp(widthDp), heightDp(heightDp) {}
        // "[name (WxH) (Wdp x Hdp)]"
        std::string ToString() const;
    };

    // Gives the screen the shape of a resolution before it is captured (a
    // window scaled to fit the display; a headless surface at that size);
    // false when it could not. Without one, every file has the current screen's size.
    using Resizer = std::function<bool(int width, int height)>;

    static const std::vector<Resolution> DefaultResolutions;

    // Stops game time while capturing.
    bool pauseOnShoot = true;
    // The folder the files go to.
    std::string path;
    std::vector<Resolution> resolutions = DefaultResolutions;
    Resizer resizeScreen;
    // The local time the file names carry; the system clock when not set.
    std::function<std::chrono::system_clock::time_point()> now;

    void LoadDefaultResolutions() { resolutions = DefaultResolutions; }
    // Checks the folder (creating it when missing) and starts the series.
    void Shot();
    // Writes the screen, at the end of this frame, to "<prefix> Screenshot <yyyy-MM-dd HHmmss>.png" in
    // `path`.
    void Capture(const std::string& namePrefix);
    void DoCapture(const Resolution& resolution);
    bool Running() const { return running_; }

    // The file name for a capture taken at the local time `local`.
    static std::string FileName(const std::string& namePrefix, const std::tm& local);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine Series();
    // The camera and canvas rules for the current screen (and the backgrounds, after a resize).
    static void LayOutScreen(bool resized);
    void Finish(bool restoreScreen);

    bool running_ = false;
    float timeScale_ = 1.0f;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};
