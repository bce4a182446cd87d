#pragma once
#include <functional>
#include <string>

namespace engine {

// Opens web addresses in the desktop's browser.
class Browser {
  public:
    // Opens an http or https address through SDL (which starts the desktop's
    // opener directly, never through a shell). Anything else is refused with
    // an error in the log. A headless application only logs the address.
    static bool OpenURL(const std::string& url);
    // True for an address OpenURL accepts.
    static bool IsWebAddress(const std::string& url);

    // Tests: receives the addresses instead of the browser.
    static void SetHandler(std::function<void(const std::string&)> handler);
    static void ResetHandler() { SetHandler(nullptr); }
};

} // namespace engine
